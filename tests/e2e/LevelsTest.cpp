// Every level can be finished: the real program rides each one with the autopilot (arrow keys
// only, C or R after a crash) in a process of its own, from each of the three ways into a level
// (the main menu's scene, the level runner, the older level scene), and a level that is not
// finished fails with where the rider got stuck or crashed. A late first throttle does not stop
// it either, and a novice finishes the first five levels with few crashes, each level no easier
// than the one before. (tools/levelcheck/ride-table rides the full table of late starts.)

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/core/ClassInfo.h"
#include "support/GameBinary.h"
#include "support/RunCommand.h"
#include "support/TestRuntime.h"

namespace {

constexpr int kLevels = 20;
constexpr double kTimeLimit = 240;  // game seconds; the autopilot gives up by then

struct Way {
  const char* name;
  std::string (*scene)(int level);  // the scene the program starts in
};

const Way kWays[] = {
    {"Main", [](int) { return std::string("Main"); }},
    {"LevelRunner", [](int) { return std::string("LevelRunner"); }},
    {"Classic", [](int level) { return "ClassicLevel" + std::to_string(level); }},
};

struct Ride {
  std::string out;
  fl::Json dump;
  fl::Json autopilot;  // the dump's outcome of the ride
  std::string report;
  // The ride played back headless from its recording alone, without the autopilot.
  int replayExit = -1;
  std::string replayOut;
};

// Rides one level and checks what holds for every ride: the program ends well, its dump has the
// outcome of this level, and the report line on its output matches it.
Ride RideLevel(int level, const std::string& scene, const std::string& extra = "", bool replay = false) {
  Ride ride;
  auto dir = fltest::MakeTempDir("level" + std::to_string(level) + scene);
  const auto dump = dir / "dump.json";
  const auto recording = dir / "ride.flr";
  const std::string record = replay ? " --record " + recording.string() : "";
  const std::string cmd = fltest::GameBinary() + " --headless --scene " + scene + " --level " +
                          std::to_string(level) + " --autopilot " + extra + record +
                          " --ads nofill --log-level off --seconds " + std::to_string(kTimeLimit + 10) +
                          " --data-dir " + (dir / "player").string() + " --dump " + dump.string() + " 2>&1";
  const fltest::CommandResult ran = fltest::RunCommand(cmd);
  ride.out = ran.out;
  EXPECT_EQ(ran.exitCode, 0) << ride.out;
  std::ifstream in(dump);
  EXPECT_TRUE(in) << "no dump\n" << ride.out;
  if (in) ride.dump = fl::Json::parse(in, nullptr, false);
  if (replay) {
    const fltest::CommandResult played =
        fltest::RunCommand(fltest::GameBinary() + " --headless --log-level off --replay " +
                           recording.string() + " --data-dir " + (dir / "watcher").string() + " 2>&1");
    ride.replayExit = played.exitCode;
    ride.replayOut = played.out;
  }
  std::filesystem::remove_all(dir);
  if (!ride.dump.is_object() || !ride.dump["state"]["Autopilot"].is_object()) {
    ADD_FAILURE() << "no autopilot outcome in the dump\n" << ride.out;
    return ride;
  }
  ride.autopilot = ride.dump["state"]["Autopilot"];
  ride.report = ride.autopilot["report"].get<std::string>();
  EXPECT_EQ(ride.autopilot["level"], level);
  EXPECT_TRUE(ride.autopilot["done"].get<bool>()) << ride.report;
  // The program says the same on its output, in one line.
  EXPECT_NE(ride.out.find(ride.report + "\n"), std::string::npos) << ride.out;
  return ride;
}

bool Finished(const Ride& r) { return r.autopilot.is_object() && r.autopilot["finished"].get<bool>(); }

class LevelsTest : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(LevelsTest, TheAutopilotFinishesIt) {
  const auto [level, way] = GetParam();
  // The rides of the scenes that place a level are recorded, and played back from the recording
  // alone: the same ride to the bit, which also shows that what the autopilot looks at (its rays,
  // the bike's speed) leaves the ride alone.
  const bool recorded = std::string(kWays[way].name) != "Classic";
  const Ride r = RideLevel(level, kWays[way].scene(level), "", recorded);
  ASSERT_TRUE(Finished(r)) << "Level" << level << " from " << kWays[way].name << ": " << r.report;
  EXPECT_LE(r.autopilot["gameTime"].get<double>(), kTimeLimit) << r.report;
  // The finish counted: the level's scene recorded the next level as open.
  EXPECT_GE(r.dump["store"]["levelMax"].get<int>(), level + 1) << r.report;
  if (recorded) {
    EXPECT_EQ(r.replayExit, 0) << r.replayOut;
    EXPECT_NE(r.replayOut.find("replay: level " + std::to_string(level) + " reproduced ("), std::string::npos)
        << r.replayOut;
  }
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelsTest,
                         ::testing::Combine(::testing::Range(1, kLevels + 1),
                                            ::testing::Range(0, static_cast<int>(std::size(kWays)))),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                           return "Level" + std::to_string(std::get<0>(info.param)) + "From" +
                                  kWays[std::get<1>(info.param)].name;
                         });

// A player who is slow on the throttle at the start still gets through: the first throttle comes
// 0.05 s late on level 1, 0.10 s on level 2, ... 0.45 s on level 9 (and 19), none on 10 and 20.
class LevelsLateStartTest : public ::testing::TestWithParam<int> {};

TEST_P(LevelsLateStartTest, TheAutopilotStillFinishesIt) {
  const int level = GetParam();
  char delay[16];
  std::snprintf(delay, sizeof delay, "%.2f", 0.05 * (level % 10));
  const Ride r = RideLevel(level, "Main", std::string("--autopilot-start-delay ") + delay);
  EXPECT_TRUE(Finished(r)) << "Level" << level << ", first throttle " << delay << " s late: " << r.report;
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelsLateStartTest, ::testing::Range(1, kLevels + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Level" + std::to_string(info.param);
                         });

// The first five levels are for learning: a novice (a player's reaction time, sight and lean)
// finishes each with at most two crashes, and neither its crashes nor its time fall from one
// level to the next.
TEST(LevelsNoviceTest, FinishesTheFirstFiveLevelsEachNoEasierThanTheLast) {
  constexpr int kFirst = 5, kMaxCrashes = 2;
  int lastCrashes = 0;
  double lastTime = 0;
  for (int level = 1; level <= kFirst; ++level) {
    const Ride r = RideLevel(level, "Main", "--autopilot-driver novice");
    ASSERT_TRUE(Finished(r)) << "Level" << level << ": " << r.report;
    const int crashes = r.autopilot["crashes"].get<int>();
    const double time = r.autopilot["gameTime"].get<double>();
    EXPECT_LE(crashes, kMaxCrashes) << r.report;
    EXPECT_GE(crashes, lastCrashes) << "Level" << level << " is easier than the one before: " << r.report;
    EXPECT_GE(time, lastTime) << "Level" << level << " is quicker than the one before: " << r.report;
    lastCrashes = crashes;
    lastTime = time;
  }
}

// Rides level 1 for `seconds` and reads where the bike was when the run was cut short, from
// the report line; fails the test when the line is not the one of a cut-short run.
float CutShortAt(double seconds, const std::string& extra = "") {
  auto dir = fltest::MakeTempDir("level_cut");
  const std::string cmd = fltest::GameBinary() +
                          " --headless --scene LevelRunner --level 1 --autopilot --ads nofill --log-level off"
                          " --seconds " +
                          std::to_string(seconds) + " " + extra + " --data-dir " + (dir / "player").string() +
                          " 2>&1";
  const std::string out = fltest::RunCommand(cmd).out;
  std::filesystem::remove_all(dir);
  const auto at = out.find("autopilot: level 1 not finished");
  EXPECT_NE(at, std::string::npos) << out;
  if (at == std::string::npos) return 0;
  const std::string line = out.substr(at, out.find('\n', at) - at);
  EXPECT_NE(line.find(": the run ended before the finish"), std::string::npos) << line;
  float x = 0, y = 0;
  EXPECT_EQ(std::sscanf(line.c_str() + line.find("stuck at"), "stuck at x=%f y=%f", &x, &y), 2) << line;
  return x;
}

// A run that ends before the finish says so, with where the bike was last, not the origin.
TEST(LevelsCutShortTest, ReportsWhereTheBikeWasWhenTheRunEnded) {
  EXPECT_GT(CutShortAt(6), 5.0f);  // six seconds of riding from the start line
}

// A late start keeps the keys up for as long as asked: two seconds in, the bike that waited one
// second is well behind the one that rode off at once.
TEST(LevelsCutShortTest, ALateStartWaitsBeforeTheFirstThrottle) {
  const float atOnce = CutShortAt(2), late = CutShortAt(2, "--autopilot-start-delay 1");
  EXPECT_GT(atOnce, 8.0f);
  EXPECT_LT(late, atOnce - 6.0f);
}

}  // namespace
