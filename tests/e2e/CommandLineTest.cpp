// The flipline program refusing what it cannot use, before it touches the player's folder:
// numbers that never end a run, empty folder names, things that are not files, and results it
// cannot write. Usage errors stop with status 2, like the game's own checks.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "support/GameBinary.h"
#include "support/RunCommand.h"
#include "support/TestRuntime.h"

namespace {

TEST(CommandLineTest, UnusableArgumentsStopWithTheirMessage) {
  const auto dir = fltest::MakeTempDir("command-line");
  const std::string player = " --data-dir " + (dir / "player").string();
  ASSERT_EQ(::mkfifo((dir / "pipe.jsonl").c_str(), 0600), 0);
  struct Case {
    std::string args;
    int exitCode;
    std::string message;
  };
  for (const Case& c : std::vector<Case>{
           {"--seconds nan" + player, 2, "--seconds takes a finite number of seconds"},
           {"--seconds inf" + player, 2, "--seconds takes a finite number of seconds"},
           {"--seconds -inf" + player, 2, "--seconds takes a finite number of seconds"},
           {"--frames 1 --data-dir \"\"", 2, "--data-dir needs a folder name"},
           {"--frames 1 --game-data \"\"" + player, 2, "--game-data needs a folder name"},
           {"--frames 1 --input " + dir.string() + player, 2, ": is a folder, not a file"},
           {"--frames 1 --input " + (dir / "pipe.jsonl").string() + player, 2,
            "pipe.jsonl: is not a regular file"},
           {"--frames 1 --input /dev/zero" + player, 2, "/dev/zero: is not a regular file"},
           {"--frames 1 --bogus" + player, 2, "--bogus"},
           {"--frames 1 --autopilot --autopilot-driver pro" + player, 2, "--autopilot-driver: pro not in"},
           {"--frames 1 --autopilot --autopilot-start-delay -1" + player, 2, "--autopilot-start-delay"},
           {"--frames 1 --frame-times /dev/full" + player, 1, "cannot write the frame times to"},
           {"--frames 1 --dump /dev/full" + player, 1, "cannot write the dump to"},
       }) {
    const auto r =
        fltest::RunCommand(fltest::GameBinary() + " --headless --scene Sandbox " + c.args + " 2>&1");
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << " gave: " << r.out;
  }
  std::filesystem::remove_all(dir);
}

// Every mistake on the command line stops the program with status 2 before it opens anything,
// and the message names the option and what it takes.
TEST(CommandLineTest, EveryUsageErrorExitsTwoSayingWhatIsAllowed) {
  const auto dir = fltest::MakeTempDir("usage-errors");
  const std::string player = " --data-dir " + (dir / "player").string();
  struct Case {
    std::string args;
    std::vector<std::string> message;  // all of these, in the output
  };
  for (const Case& c : std::vector<Case>{
           // The parser's own findings.
           {"--bogus", {"--bogus", "not expected"}},
           {"--frames 1 stray", {"stray", "not expected"}},
           {"--seconds 1 --frames 2", {"--seconds", "excludes --frames"}},
           {"--frames 1 --dump", {"--dump", "required"}},
           {"--frames 1 --ads maybe", {"--ads", "fill,nofill,offline"}},
           {"--frames 1 --level 0", {"--level", "1 to 999"}},
           {"--frames 1 --level 1000", {"--level", "1 to 999"}},
           {"--frames 1 --level one", {"--level", "1 to 999"}},
           {"--frames 1 --level 21", {"--level 21: the game has levels 1 to 20"}},
           {"--frames 1 --autopilot-start-delay 61", {"--autopilot-start-delay", "0.000000 to 60.000000"}},
           // The numbers a run stops at.
           {"--frames 0", {"--frames takes a whole number from 1 to 1000000000", "\"0\""}},
           {"--frames -1", {"--frames takes a whole number from 1 to 1000000000", "\"-1\""}},
           {"--frames 2.5", {"--frames takes a whole number", "\"2.5\""}},
           {"--frames 99999999999999999999", {"--frames takes a whole number", "99999999999999999999"}},
           {"--frames ten", {"--frames takes a whole number", "\"ten\""}},
           {"--seconds 0", {"--seconds takes a finite number of seconds, above 0 and at most 10000000"}},
           {"--seconds -5", {"--seconds takes a finite number of seconds", "\"-5\""}},
           {"--seconds 1e8", {"--seconds takes a finite number of seconds", "at most 10000000"}},
           {"--seconds soon", {"--seconds takes a finite number of seconds", "\"soon\""}},
           // The window's size: its form, and the smallest and largest window.
           {"--frames 1 --size 10x10",
            {"--size 10x10 is smaller than a window can be", "160x120 to 8192x8192"}},
           {"--frames 1 --size 9000x700",
            {"--size 9000x700 is larger than a window can be", "160x120 to 8192x8192"}},
           {"--frames 1 --size 1280", {"--size takes WxH", "160x120 to 8192x8192", "\"1280\""}},
           {"--frames 1 --size 1280x720x2", {"--size takes WxH", "\"1280x720x2\""}},
           // Values from a list.
           {"--frames 1 --log-level loud",
            {"--log-level takes debug, info, warning, error or off", "\"loud\""}},
           {"--frames 1 --scene 99", {"no scene \"99\"", "scenes 0 to"}},
           {"--frames 1 --scene NoSuchScene", {"no scene \"NoSuchScene\"", "scenes 0 to"}},
           // Names that must not be empty.
           {"--frames 1 --scene \"\"", {"--scene needs a scene's index"}},
           {"--frames 1 --settings \"\"", {"--settings needs a file name"}},
           {"--frames 1 --input \"\"", {"--input needs a file name"}},
           {"--frames 1 --dump \"\"", {"--dump needs a file name"}},
           {"--frames 1 --frame-times \"\"", {"--frame-times needs a file name"}},
           {"--frames 1 --autopilot-shots \"\"", {"--autopilot-shots needs a folder name"}},
       }) {
    // A small scene to start in, unless the case is about the scene.
    const std::string scene = c.args.find("--scene") == std::string::npos ? " --scene Sandbox " : " ";
    const auto r =
        fltest::RunCommand(fltest::GameBinary() + " --headless" + player + scene + c.args + " 2>&1");
    EXPECT_EQ(r.exitCode, 2) << c.args << "\n" << r.out;
    for (const std::string& part : c.message)
      EXPECT_NE(r.out.find(part), std::string::npos)
          << c.args << " should say " << part << ", gave: " << r.out;
  }
  // None of them got as far as the player's folder.
  EXPECT_FALSE(std::filesystem::exists(dir / "player" / "store.sqlite3"));
  std::filesystem::remove_all(dir);
}

// --help and --version are not mistakes; --help lists the player's options before the ones for
// measuring and testing.
TEST(CommandLineTest, HelpGroupsThePlayersOptionsFirst) {
  const auto help = fltest::RunCommand(fltest::GameBinary() + " --help 2>&1");
  EXPECT_EQ(help.exitCode, 0) << help.out;
  const auto playing = help.out.find("Playing:");
  const auto testing = help.out.find("Measuring and testing:");
  ASSERT_NE(playing, std::string::npos) << help.out;
  ASSERT_NE(testing, std::string::npos) << help.out;
  EXPECT_LT(playing, testing);
  auto in = [&](const std::string& option, std::size_t from, std::size_t to) {
    const auto at = help.out.find("  " + option + " ");
    return at != std::string::npos && at > from && at < to;
  };
  for (const char* option :
       {"--size", "--touch", "--scene", "--level", "--data-dir", "--settings", "--log-level"})
    EXPECT_TRUE(in(option, playing, testing)) << option << " not among the player's options:\n" << help.out;
  for (const char* option :
       {"--headless", "--seconds", "--frames", "--dump", "--autopilot", "--unpaced", "--ads"})
    EXPECT_TRUE(in(option, testing, std::string::npos)) << option << " not among the testing options:\n"
                                                        << help.out;
  const auto version = fltest::RunCommand(fltest::GameBinary() + " --version 2>&1");
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out.rfind("flipline ", 0), 0u) << version.out;
}

}  // namespace
