// Replays of the real program: a ride recorded at uneven frame lengths, headless or in a window,
// plays back headless to the bit; a replay of a changed level says so and plays all the same; a
// damaged file is refused; the player's folder keeps each level's last ride and its best.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/ClassInfo.h"
#include "support/EngineTestRuntime.h"
#include "support/GameBinary.h"
#include "support/RunCommand.h"
#include "support/WindowedRun.h"
#include "timetrial/Replay.h"

namespace {

namespace fs = std::filesystem;

std::string Program() { return fltest::GameBinary(); }

fltest::CommandResult RunGame(const std::string& args) {
  return fltest::RunCommand(Program() + " --log-level off " + args + " 2>&1");
}

fltest::CommandResult PlayBack(const fs::path& file, const std::string& extra = "") {
  return RunGame("--headless --replay " + file.string() + " --data-dir " +
                 fltest::MakeTempDir("watcher").string() + " " + extra);
}

bool Reproduced(const fltest::CommandResult& r, int level) {
  return r.exitCode == 0 &&
         r.out.find("replay: level " + std::to_string(level) + " reproduced (") != std::string::npos;
}

TEST(ReplayRunTest, ARideAtUnevenFrameLengthsReplaysToTheBit) {
  const fs::path dir = fltest::MakeTempDir("uneven");
  const auto ride =
      RunGame("--headless --uneven-frames 11 --scene LevelRunner --level 3 --autopilot --record " +
              (dir / "ride.flr").string() + " --data-dir " + (dir / "player").string());
  ASSERT_EQ(ride.exitCode, 0) << ride.out;
  Replay recorded;
  std::string error;
  ASSERT_TRUE(Replay::Load(dir / "ride.flr", recorded, error)) << error;
  // The frames really were uneven, between 7 and 40 ms, and a long one ran two steps.
  double shortest = 1, longest = 0;
  int most = 0;
  for (const ReplayFrame& f : recorded.frames) {
    shortest = std::min(shortest, f.delta);
    longest = std::max(longest, f.delta);
    most = std::max(most, f.steps);
  }
  EXPECT_GE(shortest, 0.007);
  EXPECT_LT(shortest, 0.009);
  EXPECT_LE(longest, 0.040);
  EXPECT_GT(longest, 0.038);
  EXPECT_GE(most, 2);
  EXPECT_TRUE(recorded.header.finished);
  const auto played = PlayBack(dir / "ride.flr");
  EXPECT_TRUE(Reproduced(played, 3)) << played.out;
  fs::remove_all(dir);
}

TEST(ReplayRunTest, ARideInAWindowReplaysHeadlessToTheBit) {
  const fs::path dir = fltest::MakeTempDir("windowed");
  // Real frames from the wall clock, as fast as they come: uneven, and never the headless 1/60 s.
  const auto ride =
      fltest::RunCommand(fltest::WindowedRunPrefix() + Program() +
                         " --log-level off --unpaced --seconds 5 --scene LevelRunner --level 2 "
                         "--autopilot --autopilot-stay --record " +
                         (dir / "ride.flr").string() + " --data-dir " + (dir / "player").string() + " 2>&1");
  ASSERT_EQ(ride.exitCode, 0) << ride.out;
  Replay recorded;
  std::string error;
  ASSERT_TRUE(Replay::Load(dir / "ride.flr", recorded, error)) << error;
  ASSERT_GT(recorded.frames.size(), 30u);
  bool uneven = false;
  for (const ReplayFrame& f : recorded.frames) uneven = uneven || f.delta != recorded.frames[0].delta;
  EXPECT_TRUE(uneven);
  const auto played = PlayBack(dir / "ride.flr");
  EXPECT_TRUE(Reproduced(played, 2)) << played.out;
  fs::remove_all(dir);
}

// The game's data with one level changed: everything else is the shipped data.
fs::path DataWithLevelChanged(const fs::path& dir, int level) {
  const fs::path data = FLIPLINE_SOURCE_DATA_DIR;
  const fs::path out = dir / "data";
  fs::create_directories(out / "templates");
  for (const auto& e : fs::directory_iterator(data))
    if (e.path().filename() != "templates") fs::create_directory_symlink(e.path(), out / e.path().filename());
  const std::string changed = "Level" + std::to_string(level) + ".json";
  for (const auto& e : fs::directory_iterator(data / "templates")) {
    if (e.path().filename() != changed) {
      fs::create_symlink(e.path(), out / "templates" / e.path().filename());
      continue;
    }
    std::ifstream in(e.path());
    fl::Json j = fl::Json::parse(in);
    // A marker post beside the course: the course rides the same, but the level is another.
    j["children"].push_back({{"name", "TestMarker"}, {"position", {-30, 5, 0}}});
    std::ofstream(out / "templates" / changed) << j.dump();
  }
  return out;
}

TEST(ReplayRunTest, AReplayOfAChangedLevelSaysSoAndStillPlays) {
  const fs::path dir = fltest::MakeTempDir("changed");
  const auto ride =
      RunGame("--headless --seconds 4 --scene LevelRunner --level 2 --autopilot --autopilot-stay --record " +
              (dir / "ride.flr").string() + " --data-dir " + (dir / "player").string());
  ASSERT_EQ(ride.exitCode, 0) << ride.out;
  const fs::path data = DataWithLevelChanged(dir, 2);
  const auto played =
      PlayBack(dir / "ride.flr", "--game-data " + data.string() + " --dump " + (dir / "dump.json").string());
  EXPECT_EQ(played.exitCode, 1) << played.out;
  EXPECT_NE(played.out.find("proves nothing: level 2 has changed since it was recorded"), std::string::npos)
      << played.out;
  // ... and the ride as it was ridden is shown as a ghost beside the one it gives now.
  std::ifstream in(dir / "dump.json");
  const fl::Json dump = fl::Json::parse(in, nullptr, false);
  ASSERT_TRUE(dump.is_object());
  EXPECT_EQ(dump["state"]["Ghost"].value("racing", false), true) << dump["state"].dump();
  // The same file on the shipped data is a proof.
  EXPECT_TRUE(Reproduced(PlayBack(dir / "ride.flr"), 2));
  fs::remove_all(dir);
}

TEST(ReplayRunTest, ADamagedReplayIsAUsageErrorThatSaysWhy) {
  const fs::path dir = fltest::MakeTempDir("damaged");
  std::ofstream(dir / "junk.flr") << "FLRP this is not a replay";
  const auto played = PlayBack(dir / "junk.flr");
  EXPECT_EQ(played.exitCode, 2) << played.out;
  EXPECT_NE(played.out.find("junk.flr: the replay file is damaged"), std::string::npos) << played.out;
  const auto clash = RunGame("--headless --replay " + (dir / "junk.flr").string() + " --autopilot");
  EXPECT_EQ(clash.exitCode, 2);
  EXPECT_NE(clash.out.find("cannot be given --autopilot"), std::string::npos) << clash.out;
  fs::remove_all(dir);
}

TEST(ReplayRunTest, ThePlayersFolderKeepsTheLastRideAndTheBest) {
  const fs::path dir = fltest::MakeTempDir("kept");
  const fs::path player = dir / "player";
  auto ride = [&](const std::string& extra) {
    const auto r = RunGame("--headless --scene LevelRunner --level 1 --autopilot --data-dir " +
                           player.string() + " " + extra);
    EXPECT_EQ(r.exitCode, 0) << r.out;
  };
  auto load = [&](const char* name) {
    Replay r;
    std::string error;
    EXPECT_TRUE(Replay::Load(player / "replays" / name, r, error)) << error;
    return r;
  };
  ride("");
  const Replay fast = load("level1-best.flr");
  EXPECT_TRUE(fast.header.finished);
  EXPECT_EQ(load("level1-last.flr").header.rideMs, fast.header.rideMs);
  // A slower finish is the last ride, not the best.
  ride("--autopilot-start-delay 2");
  const Replay slow = load("level1-last.flr");
  EXPECT_GT(slow.header.rideMs, fast.header.rideMs);
  EXPECT_EQ(load("level1-best.flr").header.rideMs, fast.header.rideMs);
  // Watching a replay leaves the watcher's folder as it was.
  const auto played = RunGame("--headless --replay " + (player / "replays" / "level1-last.flr").string() +
                              " --data-dir " + player.string());
  EXPECT_EQ(played.exitCode, 0) << played.out;
  EXPECT_EQ(load("level1-last.flr").header.rideMs, slow.header.rideMs);
  fs::remove_all(dir);
}

}  // namespace
