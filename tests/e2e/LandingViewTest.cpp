// The landing is on the screen during every jump: the real program rides levels with big jumps
// with the autopilot and the camera check on (`--camera-check`), which on every frame the bike
// flies predicts where it comes down and tells whether that spot is drawn on the screen, and
// after the finish whether the ground is still in the lower half of the picture. All twenty
// levels: scripts/camera-check.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "GameRun.h"

namespace {

struct Ride {
  int level;
  const char* size;
};

void PrintTo(const Ride& r, std::ostream* os) { *os << "level " << r.level << " at " << r.size; }

class LandingViewTest : public ::testing::TestWithParam<Ride> {};

TEST_P(LandingViewTest, EveryLandingIsDrawnOnTheScreen) {
  const Ride ride = GetParam();
  auto dir = fltest::MakeTempDir("landing" + std::to_string(ride.level));
  const fltest::GameRun r =
      fltest::RunGame("--scene LevelRunner --level " + std::to_string(ride.level) +
                          " --autopilot --camera-check --ads nofill --seconds 260 --size " + ride.size,
                      dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const fl::Json& pilot = r.dump["state"]["Autopilot"];
  const fl::Json& check = r.dump["state"]["LandingViewCheck"];
  ASSERT_TRUE(pilot.is_object() && check.is_object()) << r.output;
  EXPECT_TRUE(pilot["finished"].get<bool>()) << pilot["report"].get<std::string>();
  const std::string report = check["report"].get<std::string>();
  // The ride has big jumps, and the check watched them all.
  EXPECT_GE(check["jumps"].get<int>(), 4) << report;
  EXPECT_GT(check["longestFlight"].get<double>(), 2.0) << report;
  EXPECT_GT(check["airborneFrames"].get<int>(), 400) << report;
  EXPECT_EQ(check["noLanding"].get<int>(), 0) << report;
  EXPECT_EQ(check["outside"].get<int>(), 0) << report;
  // It went on watching a while after the finish: the ground stayed in the lower half.
  EXPECT_GT(check["endedFrames"].get<int>(), 200) << report;
  EXPECT_EQ(check["groundOutOfPlace"].get<int>(), 0) << report;
  // Smoothly: never more than 5 % wider from one frame to the next.
  EXPECT_LT(check["largestZoomStep"].get<double>(), 0.05) << report;
  // The program prints the same figures in one line.
  EXPECT_NE(r.output.find(report + "\n"), std::string::npos) << r.output;
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(BigJumps, LandingViewTest,
                         ::testing::Values(Ride{10, "1280x720"}, Ride{17, "1280x720"}, Ride{10, "720x1280"}),
                         [](const ::testing::TestParamInfo<Ride>& info) {
                           return "Level" + std::to_string(info.param.level) + "_" + info.param.size;
                         });

}  // namespace
