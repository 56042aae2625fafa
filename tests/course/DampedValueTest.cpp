// The critically damped follower the camera's framing eases its zoom and shift with.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "course/DampedValue.h"

namespace {

TEST(DampedValueTest, ReachesItsGoalWithoutOvershootAtAnyFrameRate) {
  struct Case {
    float from, goal, smoothTime;
    int fps;
  };
  for (Case c : {Case{0, 1, 0.5f, 60}, Case{3, -2, 0.2f, 60}, Case{0, 10, 1, 30}, Case{5, 5.5f, 0.45f, 144},
                 Case{-1, 1, 0.5f, 10}}) {
    DampedValue v(c.from);
    const float dt = 1.0f / static_cast<float>(c.fps);
    const float span = c.goal - c.from;
    float t = 0, last = c.from;
    while (t < 5 * c.smoothTime) {
      v.Follow(c.goal, c.smoothTime, dt);
      t += dt;
      // Always on its way, never past the goal.
      EXPECT_GE((v.Value() - last) * span, -1e-6f) << c.from << "->" << c.goal;
      EXPECT_LE((v.Value() - c.goal) * span, 1e-6f) << c.from << "->" << c.goal;
      last = v.Value();
      // The exact path of a critically damped spring from rest: (1 + wt) e^-wt of the way left.
      const float w = 2 / c.smoothTime;
      EXPECT_NEAR(v.Value(), c.goal - span * (1 + w * t) * std::exp(-w * t), std::fabs(span) * 1e-4f + 1e-5f);
    }
    EXPECT_NEAR(v.Value(), c.goal, std::fabs(span) * 1e-3f) << "all but a thousandth after five smooth times";
  }
}

TEST(DampedValueTest, AStepOfTheGoalLeavesNoJumpInTheSpeed) {
  // From rest toward a goal 8 away: the speed builds up over frames instead of leaping.
  for (float smoothTime : {0.2f, 0.5f, 1.0f}) {
    DampedValue v(0);
    v.Follow(8, smoothTime, 1.0f / 60);
    const float first = v.Speed();
    DampedValue probe = v;
    probe.Follow(8, smoothTime, 1.0f / 60);
    EXPECT_GT(probe.Speed(), first) << "still gathering speed on the second frame";
    float peak = first;
    for (int i = 0; i < 600; ++i) {
      v.Follow(8, smoothTime, 1.0f / 60);
      peak = std::max(peak, v.Speed());
    }
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 0.5f * peak) << smoothTime;
  }
}

TEST(DampedValueTest, LimitHoldsTheValueAndDropsOnlyAnOutwardSpeed) {
  struct Case {
    float goal, lo, hi, expected;
    bool speedKept;
  };
  for (Case c : {Case{10, -1, 0.5f, 0.5f, false},    // moving up past the top: held there, stopped
                 Case{-10, -0.5f, 1, -0.5f, false},  // moving down past the bottom
                 Case{10, 2, 5, 2, true}}) {         // below the range but moving into it
    DampedValue v(0);
    v.Follow(c.goal, 0.5f, 0.1f);
    const float speed = v.Speed();
    v.Limit(c.lo, c.hi);
    EXPECT_EQ(v.Value(), c.expected) << c.goal << " in " << c.lo << ".." << c.hi;
    EXPECT_EQ(v.Speed(), c.speedKept ? speed : 0.0f) << c.goal << " in " << c.lo << ".." << c.hi;
  }
  // A frame of no time (a paused game) changes nothing.
  DampedValue paused(2);
  paused.Follow(9, 0.5f, 0);
  EXPECT_EQ(paused.Value(), 2);
}

}  // namespace
