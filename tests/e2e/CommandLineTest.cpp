// The flipline program refusing what it cannot use, before it touches the player's folder:
// numbers that never end a run, empty folder names, things that are not files, and results it
// cannot write. Usage errors stop with status 2, like the game's own checks.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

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
        fltest::RunCommand(std::string(FLIPLINE_BINARY) + " --headless --scene Sandbox " + c.args + " 2>&1");
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << " gave: " << r.out;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
