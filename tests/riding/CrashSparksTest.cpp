// Sparks in a crash: a rider thrown into a wall at speed strikes sparks off it; onto flat
// ground, or into a wall at a walk, none. The crash itself is the rider's own body trigger.

#include <gtest/gtest.h>

#include <string>

#include "course/CourseRider.h"
#include "riding/CrashSparks.h"
#include "support/RideEffectFixtures.h"

namespace fltest {
namespace {

struct Crash {
  bool crashed = false;
  bool sparked = false;
  long long sparks = 0;
  float impactSpeed = 0;
};

// A rider's body (no gravity) flying at `velocity` from (0, 1) over a flat strip with a wall
// standing on it at x = 2 (its face toward the rider).
Crash Throw(fl::Vector3 velocity) {
  CourseRider::ResetRunState();
  TestRuntime t;
  LayGround(t, {{-60, 0}, {60, 0}});
  t.Build({{"name", "Wall"},
           {"position", {3, 2, 0}},
           {"components", {{{"type", "BoxCollider"}, {"size", {2, 4, 2}}}}}});
  fl::SceneObject* rider =
      t.Build({{"name", "Torso"},
               {"layer", "Ragdoll"},
               {"position", {0, 1, 0}},
               {"components",
                {{{"type", "RigidBody"}, {"mass", 1.1}, {"useGravity", false}, {"constraints", 56}},
                 {{"type", "SphereCollider"}, {"radius", 0.15}}}},
               {"children",
                {{{"name", "BodyTrigger"},
                  {"layer", "Ragdoll"},
                  {"components",
                   {{{"type", "SphereCollider"}, {"isTrigger", true}, {"radius", 0.25}},
                    {{"type", "BodyTrigger"}}}}}}}});
  CrashSparks& fx = MakeEffect<CrashSparks>(t, "Sparks");
  fx.rider = rider->GetComponent<fl::RigidBody>();
  fx.particles = &ParticlesOf(fx);
  rider->GetComponent<fl::RigidBody>()->SetVelocity(velocity);
  for (int i = 0; i < 100; ++i) t->Frame(0.02);
  Crash out;
  out.crashed = CourseRider::crash;
  out.sparked = fx.Sparked();
  out.impactSpeed = fx.ImpactSpeed();
  out.sparks = ParticlesOf(fx).EmittedCount();
  CourseRider::ResetRunState();
  return out;
}

TEST(CrashSparks, AWallMetAtSpeedSparksFlatGroundAndASlowTouchDoNot) {
  struct Case {
    const char* what;
    fl::Vector3 velocity;
    bool sparks;
  };
  for (Case c :
       {Case{"into the wall at speed", {9, 0, 0}, true}, Case{"into the wall at a slant", {8, -3, 0}, true},
        Case{"into the wall at a walk", {1.5f, 0, 0}, false},
        Case{"down onto flat ground", {0, -9, 0}, false},
        Case{"skidding along flat ground", {-6, -4, 0}, false}}) {
    const Crash k = Throw(c.velocity);
    EXPECT_TRUE(k.crashed) << c.what;
    EXPECT_EQ(k.sparked, c.sparks) << c.what << ", " << k.impactSpeed << " m/s into the surface";
    if (c.sparks)
      EXPECT_GE(k.sparks, 15) << c.what;
    else
      EXPECT_EQ(k.sparks, 0) << c.what;
  }
}

TEST(CrashSparks, NoCrashNoSparks) {
  // Flying clear of everything: no crash, nothing thrown.
  const Crash k = Throw({-6, 0, 0});
  EXPECT_FALSE(k.crashed);
  EXPECT_EQ(k.sparks, 0);
}

}  // namespace
}  // namespace fltest
