// The autopilot's flip arithmetic and the level hints it reads.

#include <gtest/gtest.h>

#include "riding/Autopilot.h"
#include "riding/AutopilotHint.h"
#include "support/TestRuntime.h"

namespace {

TEST(AutopilotTest, RotationTimeFollowsPushThenCounterPush) {
  struct Case {
    float degrees, omega, alpha, omegaMax, expected;
  } cases[] = {
      {0, 0, 400, 400, 0},        {100, 0, 400, 1000, 1.0f},  // peak 200 deg/s: 0.5 s up, 0.5 s down
      {-100, 0, 400, 1000, 1.0f},                             // the same the other way
      {360, 0, 400, 200, 2.3f},    // capped: 0.5 up, 0.5 down, 260 deg at 200 = 1.3
      {50, 200, 400, 1000, 0.5f},  // already turning just fast enough: brake all the way
      {25, 200, 400, 1000, 1.0f},  // too fast: stop 25 deg past, then 0.5 s to come back
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Autopilot::RotationTime(c.degrees, c.omega, c.alpha, c.omegaMax), c.expected, 1e-3)
        << c.degrees << " deg from " << c.omega << " deg/s";
}

TEST(AutopilotTest, AFlipFitsALongJumpButNotAShortOne) {
  // A back flip from level flight with the bike's lean: about 1.7 s.
  float flip = Autopilot::RotationTime(360, 0, 340, 400);
  EXPECT_GT(flip, 1.5f);
  EXPECT_LT(flip, 2.4f);
  // Spinning the wrong way first costs time.
  EXPECT_GT(Autopilot::RotationTime(360, -200, 340, 400), flip);
}

TEST(AutopilotTest, AHintCoversItsStretchFromWhereItStands) {
  fltest::TestRuntime t;
  fl::SceneObject* o = t.Build(
      {{"name", "Hint"},
       {"position", {120, 0, 0}},
       {"components", {{{"type", "AutopilotHint"}, {"length", 30}, {"maxSpeed", 9}, {"flip", "front"}}}}});
  auto* h = o->GetComponent<AutopilotHint>();
  ASSERT_NE(h, nullptr);
  EXPECT_FLOAT_EQ(h->maxSpeed, 9);
  EXPECT_EQ(h->flip, "front");
  for (auto [x, covered] : {std::pair{119.9f, false}, {120.0f, true}, {149.0f, true}, {150.1f, false}})
    EXPECT_EQ(h->Covers(x), covered) << x;
}

}  // namespace
