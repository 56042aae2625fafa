// Dust from the rear tyre: how much and how big by how hard the tyre slides, none in the air,
// thrown the way the tyre drags the dirt, in the colour of the ground it works.

#include <gtest/gtest.h>

#include <vector>

#include "riding/WheelDust.h"
#include "support/RideEffectFixtures.h"

namespace fltest {
namespace {

struct Spin {
  float speed;  // the axle over the ground, m/s
  float rim;    // the tyre's rim, m/s
};

struct Thrown {
  long long count = 0;
  float meanSize = 0;
  float meanVx = 0;
  fl::Color color;
};

// A frictionless wheel on a frictionless strip held at a speed and spin for one second, so the
// slide stays what the case says; or the same wheel held well above the ground.
Thrown Spun(Spin s, bool inTheAir = false) {
  TestRuntime t;
  LayGround(t, {{-60, 0}, {60, 0}}, 0);
  fl::RigidBody* wheel = MakeWheel(t, "RearWheel", 0, inTheAir ? 3.0f : kWheelRadius, !inTheAir, 0);
  WheelDust& fx = MakeEffect<WheelDust>(t, "Dust");
  fl::ParticleSystem& p = ParticlesOf(fx);
  fx.wheel = wheel;
  fx.particles = &p;
  Thrown out;
  double size = 0, vx = 0;
  for (int i = 0; i < 50; ++i) {  // one physics step a frame
    wheel->SetVelocity({s.speed, 0, 0});
    wheel->SetAngularVelocity({0, 0, -s.rim / kWheelRadius});
    const auto before = p.Particles().size();
    t->Frame(0.02);
    for (auto k = before; k < p.Particles().size(); ++k) {
      size += p.Particles()[k].startSize;
      vx += p.Particles()[k].velocity.x;
      out.color = p.Particles()[k].startColor;
    }
  }
  out.count = p.EmittedCount();
  if (out.count) {
    out.meanSize = static_cast<float>(size / static_cast<double>(out.count));
    out.meanVx = static_cast<float>(vx / static_cast<double>(out.count));
  }
  return out;
}

TEST(WheelDust, MoreAndBiggerDustTheHarderTheTyreSlides) {
  // The same ground speed with a growing slide, from rolling to wheelspin.
  const std::vector<Spin> spins = {{6, 6}, {6, 8}, {6, 11}, {6, 16}};
  std::vector<Thrown> thrown;
  for (Spin s : spins) thrown.push_back(Spun(s));
  EXPECT_GT(thrown[0].count, 0) << "a rolling tyre at speed raises a little dust";
  EXPECT_LT(thrown[0].count, 10);
  for (std::size_t i = 1; i < thrown.size(); ++i) {
    EXPECT_GT(thrown[i].count, thrown[i - 1].count + 5) << "slide " << spins[i].rim - spins[i].speed;
    EXPECT_GT(thrown[i].meanSize, thrown[i - 1].meanSize) << "slide " << spins[i].rim - spins[i].speed;
  }
  // Speed adds a little: the same slide at a higher ground speed.
  EXPECT_GT(Spun({14, 16}).count, Spun({2, 4}).count);
  EXPECT_EQ(thrown.back().color, (fl::Color{kDirt.r, kDirt.g, kDirt.b, thrown.back().color.a}))
      << "the ground's dust colour";
}

TEST(WheelDust, TheTyreThrowsTheDirtTheWayItsPatchSlides) {
  // Wheelspin drags the dirt back; a locked wheel skidding on pushes it forward.
  EXPECT_LT(Spun({2, 12}).meanVx, -1);
  EXPECT_GT(Spun({10, 0}).meanVx, 1);
}

TEST(WheelDust, TheBikesOwnDustAtTheWheelTakesTheGroundsColourToo) {
  TestRuntime t;
  LayGround(t, {{-60, 0}, {60, 0}});
  fl::RigidBody* wheel = MakeWheel(t, "RearWheel", 0, kWheelRadius);
  fl::ParticleSystem& own = ParticlesOf(MakeParticles(t, "Dirt"));
  own.startColor = {0.1f, 0.9f, 0.1f, 0.75f};
  own.endColor = {0.1f, 0.9f, 0.1f, 0};
  WheelDust& fx = MakeEffect<WheelDust>(t, "Dust");
  fx.wheel = wheel;
  fx.particles = &ParticlesOf(fx);
  fx.tinted = &own;
  t.Frames(3, 0.02);  // the ground is in the world after the first step
  EXPECT_EQ(own.startColor, (fl::Color{kDirt.r, kDirt.g, kDirt.b, 0.75f}));
  EXPECT_EQ(own.endColor, (fl::Color{kDirt.r, kDirt.g, kDirt.b, 0}));
}

TEST(WheelDust, NoneInTheAir) {
  for (Spin s : {Spin{0, 15}, Spin{10, 0}, Spin{8, 8}})
    EXPECT_EQ(Spun(s, true).count, 0) << s.speed << " " << s.rim;
}

}  // namespace
}  // namespace fltest
