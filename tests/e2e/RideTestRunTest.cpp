// Rides on the test course, from input timelines, checked from the game's dump: the bike goes,
// flips score, a wall crashes the rider, and C and R bring him back.

#include <gtest/gtest.h>

#include "e2e/GameRun.h"

namespace fltest {
namespace {

// Each test plays one timeline on the RideTest scene through Ride, then reads the dump through
// Bike and Run. The dump is judged once, after the ride, so the seconds passed must outlast the
// last event a test checks. GoogleTest builds a new fixture object per test, so the folder made in
// the constructor and removed in the destructor keeps the store of one ride from reaching the
// next.
class RideRun : public ::testing::Test {
 protected:
  RideRun() : dir_(MakeTempDir("ride")) {}
  ~RideRun() override { std::filesystem::remove_all(dir_); }
  // The exit status is checked with EXPECT, so a failed game still returns its run and the
  // caller's own checks go on.
  GameRun Ride(const std::string& timeline, double seconds) {
    GameRun r = RunGame(
        "--scene RideTest --seconds " + std::to_string(seconds) + " --input " + Timeline(timeline), dir_);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return r;
  }
  // Gives a reference into the run's dump, so the GameRun must be kept in a variable for as long
  // as the result is used.
  static const fl::Json& Bike(const GameRun& r) { return r.dump["state"]["Motorcycle_Controller"]["bike"]; }
  static const fl::Json& Run(const GameRun& r) { return r.dump["state"]["Motorcycle_Controller"]; }
  std::filesystem::path dir_;
};

TEST_F(RideRun, ThrottleAloneCarriesTheBikeAlongTheFlat) {
  GameRun r = Ride("throttle.jsonl", 4.5);
  // Stops the test here if the dump holds no bike, before its fields are indexed.
  ASSERT_TRUE(Bike(r).is_object());
  double x = Bike(r)["chassisPosition"][0].get<double>();
  // Four seconds of throttle: somewhere between a cautious 6 and 16 m/s on average, short of the
  // 20 m/s the wheels can turn at.
  EXPECT_GT(x, 25);
  EXPECT_LT(x, 65);
  EXPECT_NEAR(Bike(r)["chassisPosition"][1].get<double>(), 0.6, 0.2) << "riding on both wheels";
  EXPECT_EQ(Run(r)["crash"], false);
  EXPECT_EQ(Run(r)["isControllable"], true);
  EXPECT_EQ(r.dump["state"]["Checkpoint"]["lastPoint"], "Course/Checkpoint1");
}

TEST_F(RideRun, BackFlipOffTheKickerThenIntoTheWall) {
  GameRun r = Ride("flip_and_wall.jsonl", 13.0);
  EXPECT_EQ(Run(r)["score"], 100) << "one back flip";
  EXPECT_EQ(Run(r)["crash"], true) << "the wall stopped him";
  EXPECT_EQ(Run(r)["crashed"], true);
  EXPECT_EQ(Run(r)["isControllable"], false);
  EXPECT_EQ((*r.Object("GUI/GameOver"))["active"], true) << "the first child of GUI shows";
  EXPECT_EQ((*r.Object("Kit/mobile buttons"))["active"], false) << "the controls are hidden";
  EXPECT_EQ(r.dump["store"]["showAd"], 1) << "the crash gave one interstitial opportunity";
  EXPECT_EQ(r.dump["state"]["Checkpoint"]["lastPoint"], "Course/Checkpoint2");
  // The score stored at checkpoint 2 already includes the flip, which is why a respawn there can
  // give back 100.
  EXPECT_EQ(r.dump["state"]["Checkpoint"]["scoreAtLastPoint"], 100);
  double x = Bike(r)["chassisPosition"][0].get<double>();
  EXPECT_NEAR(x, 158, 3) << "stopped at the wall";
}

TEST_F(RideRun, CAfterACrashRespawnsAtTheLastCheckpointWithItsScore) {
  GameRun r = Ride("flip_wall_checkpoint.jsonl", 15.0);
  EXPECT_EQ(Run(r)["score"], 100);
  EXPECT_EQ(Run(r)["crash"], false);
  EXPECT_EQ(Run(r)["crashed"], false);
  EXPECT_EQ(Run(r)["isControllable"], true);
  EXPECT_EQ(Bike(r)["path"], "Motorcycle(Clone)") << "a fresh bike at the root";
  EXPECT_NEAR(Bike(r)["chassisPosition"][0].get<double>(), 105, 1.5) << "standing at checkpoint 2";
  // The path tells the two ways back apart: a respawn leaves a clone at the root and nothing under
  // Kit, while a reload brings back Kit/Motorcycle.
  EXPECT_EQ(r.Object("Kit/Motorcycle"), nullptr) << "the crashed bike is gone";
}

TEST_F(RideRun, RAfterACrashReloadsTheCourseWithScoreZero) {
  GameRun r = Ride("flip_wall_restart.jsonl", 15.0);
  EXPECT_EQ(Run(r)["score"], 0);
  EXPECT_EQ(Run(r)["crash"], false);
  EXPECT_EQ(Run(r)["isControllable"], true);
  EXPECT_EQ(Bike(r)["path"], "Kit/Motorcycle");
  EXPECT_LT(Bike(r)["chassisPosition"][0].get<double>(), 2) << "back at the start";
  EXPECT_TRUE(r.dump["state"]["Checkpoint"]["lastPoint"].is_null()) << "no checkpoint counts after a reload";
}

TEST_F(RideRun, RAndCWhileRidingDoNothing) {
  GameRun r = Ride("riding_while_R.jsonl", 2.0);
  EXPECT_EQ(Bike(r)["path"], "Kit/Motorcycle");
  // The path alone rules out a respawn but not a reload, which also ends with Kit/Motorcycle; a
  // distance above 3 shows that the ride went on.
  EXPECT_GT(Bike(r)["chassisPosition"][0].get<double>(), 3);
  EXPECT_EQ(Run(r)["crash"], false);
}

}  // namespace
}  // namespace fltest
