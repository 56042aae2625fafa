// Hard landings: a wheel that comes down fast throws a puff of dust along the ground and a few
// stones; a soft landing, or a wheel rolling on, throws nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "riding/LandingDust.h"
#include "support/RideEffectFixtures.h"

namespace fltest {
namespace {

constexpr float kHard = 4.5f;  // m/s into the ground

struct Landing {
  int hardLandings = 0;
  long long puff = 0, stones = 0;
  float touchSpeed = 0;
  float puffSpreadLeft = 0, puffSpreadRight = 0;  // the farthest puff particle either side, after 0.3 s
  fl::Color stoneColor;
};

// One wheel dropped from `height` (tyre to ground) onto a flat strip, or rolled along it.
Landing Drop(float height, float rollSpeed = 0) {
  TestRuntime t;
  LayGround(t, {{-60, 0}, {60, 0}});
  fl::RigidBody* wheel = MakeWheel(t, "FrontWheel", 0, kWheelRadius + height);
  if (rollSpeed != 0) {
    wheel->SetVelocity({rollSpeed, 0, 0});
    wheel->SetAngularVelocity({0, 0, -rollSpeed / kWheelRadius});
  }
  fl::ParticleSystem& stones = ParticlesOf(MakeParticles(t, "Stones"));
  LandingDust& fx = MakeEffect<LandingDust>(t, "Puff", {{"hardLanding", kHard}});
  fx.frontWheel = wheel;
  fx.puff = &ParticlesOf(fx);
  fx.stones = &stones;
  Landing out;
  bool seenStones = false;
  for (int i = 0; i < 100; ++i) {
    t->Frame(0.02);
    if (!seenStones && !stones.Particles().empty()) out.stoneColor = stones.Particles()[0].startColor;
    seenStones = seenStones || !stones.Particles().empty();
  }
  out.hardLandings = fx.HardLandings();
  out.touchSpeed = fx.LastTouchSpeed();
  out.puff = ParticlesOf(fx).EmittedCount();
  out.stones = stones.EmittedCount();
  return out;
}

float DropFor(float speed) { return speed * speed / (2 * 9.81f); }

TEST(LandingDust, AHardLandingThrowsAPuffAndAFewStonesASoftOneNothing) {
  struct Case {
    float speed;  // at the touch, m/s
    bool hard;
  };
  for (Case c : {Case{0.5f * kHard, false}, Case{0.85f * kHard, false}, Case{1.2f * kHard, true},
                 Case{2.2f * kHard, true}}) {
    const Landing l = Drop(DropFor(c.speed));
    const std::string what = "touching at " + std::to_string(c.speed) + " m/s";
    EXPECT_NEAR(l.touchSpeed, c.speed, 0.25f * c.speed) << what;
    if (c.hard) {
      EXPECT_EQ(l.hardLandings, 1) << what;
      EXPECT_GE(l.puff, 10) << what;
      EXPECT_GE(l.stones, 3) << what;
      EXPECT_LE(l.stones, 6) << what;
      EXPECT_EQ(l.stoneColor, kPebble) << what;
    } else {
      EXPECT_EQ(l.hardLandings, 0) << what;
      EXPECT_EQ(l.puff + l.stones, 0) << what;
    }
  }
  // The harder the landing, the more stones.
  EXPECT_GT(Drop(DropFor(2.2f * kHard)).stones, Drop(DropFor(1.05f * kHard)).stones);
}

TEST(LandingDust, RollingOnThrowsNothing) {
  const Landing l = Drop(0, 12);
  EXPECT_EQ(l.puff + l.stones, 0);
}

}  // namespace
}  // namespace fltest
