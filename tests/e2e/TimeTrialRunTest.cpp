// The time trial end to end: level 1 finished twice on one player folder, the second ride
// faster; the second finish is a new best, the store keeps it with its medal, and the level
// select shows them on the level's button.

#include <gtest/gtest.h>

#include <string>

#include "GameRun.h"
#include "support/TestRuntime.h"
#include "timetrial/RideClock.h"

namespace fltest {
namespace {

const char* kRide = "--scene Main --level 1 --autopilot --ads nofill --seconds 120";

TEST(TimeTrialRunTest, AFasterSecondFinishIsANewBestShownOnTheLevelSelect) {
  const auto dir = MakeTempDir("timetrial");
  GameRun slow = RunGame(std::string(kRide) + " --autopilot-start-delay 2", dir);
  ASSERT_EQ(slow.exitCode, 0) << slow.output;
  ASSERT_TRUE(slow.dump.is_object()) << slow.output;
  fl::Json first = slow.dump["state"]["RideClock"];
  ASSERT_TRUE(first["finished"].get<bool>()) << first.dump();
  EXPECT_EQ(first["level"], 1);
  const long long slowMs = first["ms"].get<long long>();
  EXPECT_EQ(first["bests"]["1"]["bestMs"], slowMs);
  EXPECT_EQ(slow.dump["store"]["bestTime_1"], slowMs);

  GameRun fast = RunGame(kRide, dir);
  ASSERT_EQ(fast.exitCode, 0) << fast.output;
  fl::Json second = fast.dump["state"]["RideClock"];
  ASSERT_TRUE(second["finished"].get<bool>()) << second.dump();
  const long long fastMs = second["ms"].get<long long>();
  // The delayed start waits with a drivable bike: the clock runs through it.
  EXPECT_GE(slowMs - fastMs, 1500) << slowMs << " then " << fastMs;
  EXPECT_EQ(fast.dump["store"]["bestTime_1"], fastMs);
  const int medal = fast.dump["store"]["bestMedal_1"].get<int>();
  EXPECT_EQ(medal, 3) << "the autopilot's own ride is within the gold time";
  EXPECT_EQ(second["bests"]["1"]["medal"], medal);
  EXPECT_TRUE(second["result"]["newBest"].get<bool>()) << second.dump();
  EXPECT_EQ(second["result"]["previousBestMs"], slowMs);
  EXPECT_FALSE(first["result"]["previousBestMs"].is_number()) << "the first finish had none to beat";
  const std::string fastText = RideClock::Format(fastMs);

  // The first call for the level select on a device goes straight into level 1 (the first-play
  // rule); the second shows the level select.
  const std::string openSelect = "--scene Main --ads nofill --seconds 2 --input " +
                                 std::string(FLIPLINE_TEST_DATA_DIR) + "/timetrial/open_level_select.jsonl";
  ASSERT_EQ(RunGame(openSelect, dir).exitCode, 0);
  GameRun menu = RunGame(openSelect, dir);
  ASSERT_EQ(menu.exitCode, 0) << menu.output;
  fl::Json labels = menu.dump["state"]["RideClock"]["levelSelect"];
  EXPECT_EQ(labels["1"], fastText + " GOLD") << labels.dump();
  EXPECT_EQ(labels["2"], "") << "open, never finished";
  EXPECT_EQ(labels["3"], "") << "locked";
  std::filesystem::remove_all(dir);
}

// Real rides on the test track: a crash and a return to the checkpoint (one fault, the clock
// runs on), and a crash and a restart (a new attempt from zero).
TEST(TimeTrialRunTest, ARespawnIsAFaultOnARunningClockAndARestartStartsItAgain) {
  struct Case {
    const char* timeline;
    int attempt;
    int faults;
    long long minMs, maxMs;
  };
  for (const Case& c : {Case{"flip_wall_checkpoint.jsonl", 1, 1, 14000, 15000},
                        Case{"flip_wall_restart.jsonl", 2, 0, 20, 5000}}) {
    SCOPED_TRACE(c.timeline);
    const auto dir = MakeTempDir("timetrial-track");
    GameRun r = RunGame("--scene RideTest --seconds 15 --input " + Timeline(c.timeline), dir);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    fl::Json clock = r.dump["state"]["RideClock"];
    EXPECT_EQ(clock["attempt"], c.attempt) << clock.dump();
    EXPECT_EQ(clock["faults"], c.faults) << clock.dump();
    EXPECT_TRUE(clock["running"].get<bool>());
    EXPECT_GE(clock["ms"].get<long long>(), c.minMs) << clock.dump();
    EXPECT_LE(clock["ms"].get<long long>(), c.maxMs) << clock.dump();
    EXPECT_EQ(clock["ms"].get<long long>() % 20, 0);
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
}  // namespace fltest
