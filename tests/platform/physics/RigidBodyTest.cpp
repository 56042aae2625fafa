#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "PhysicsTestScene.h"
#include "platform/core/Transform.h"

namespace fltest {
namespace {

using fl::ForceMode;
using fl::RigidbodyConstraints;
using fl::Vector3;

// Leaves three freedoms: moving along x and y, and turning about z. Tests that compare z, q.x or
// q.y with exact zero depend on this set.
const fl::Json kPlaneLock = fl::Json::array({"FreezePositionZ", "FreezeRotationX", "FreezeRotationY"});

TEST(RigidBody, BoxComesToRestOnTheFloor) {
  EngineTestRuntime t;
  t.Build(Floor());
  fl::SceneObject* box = t.Build(Box("Box", {0, 3, 0}));
  // 150 steps are 3 s. The 2.5 m drop takes about 0.7 s, so the rest is time to settle.
  Steps(t, 150);
  fl::RigidBody& rb = BodyOf(box);
  EXPECT_NEAR(rb.Position().y, 0.5f, 0.03f);
  EXPECT_NEAR(rb.Position().x, 0.0f, 1e-3f);
  EXPECT_LT(rb.Velocity().Magnitude(), 0.05f);
  // The floor has no body of its own in this count; only the box does.
  EXPECT_EQ(World(t).BodyCount(), 1);
  EXPECT_EQ(World(t).StepCount(), 150);
}

TEST(RigidBody, PlaneLockKeepsTheBodyInTheSidePlaneUntilCleared) {
  EngineTestRuntime t;
  // The ground falls 0.4 per unit down to x = 0, then rises 0.1 per unit. At x = -5 its surface is
  // at y = 2, so the box starts 3 above it.
  t.Build({{"name", "Slope"},
           {"components", {{{"type", "GroundStrip"}, {"points", {{-10, 4}, {0, 0}, {10, 1}}}}}}});
  fl::SceneObject* box = t.Build(Box("Box", {-5, 5, 0}, 1, {{"constraints", kPlaneLock}}));
  fl::RigidBody& rb = BodyOf(box);
  box->GetTransform().SetRotation(fl::Quaternion::Euler(0, 0, 20));
  // Each of these calls feeds at least one locked axis: z speed, x and y spin, x and y torque, z
  // force. Only the x speed of 2 and the z spin of 4 may survive.
  rb.SetVelocity({2, 0, 5});
  rb.SetAngularVelocity({3, -2, 4});
  rb.AddTorque({50, 50, 0}, ForceMode::Impulse);
  rb.AddForce({0, 0, 100}, ForceMode::Impulse);
  for (int i = 0; i < 150; ++i) {
    Steps(t, 1);
    fl::Quaternion q = rb.Rotation();
    // Compared exactly, not within a tolerance, so a lock that merely pulls the body back after a
    // small drift fails.
    ASSERT_EQ(rb.Position().z, 0.0f) << "step " << i;
    ASSERT_EQ(q.x, 0.0f) << "step " << i;
    ASSERT_EQ(q.y, 0.0f) << "step " << i;
  }
  EXPECT_GT(rb.Position().x, -5.0f);  // it slid and tumbled down the slope in the plane

  // A crashed bike's parts are set free in 3D.
  rb.SetConstraints(RigidbodyConstraints::None);
  rb.AddForce({0, 0, 5}, ForceMode::VelocityChange);
  rb.AddTorque({4, 0, 0}, ForceMode::VelocityChange);
  Steps(t, 10);
  // 5 m/s for 0.2 s would give about 1 m without contact; half of that leaves room for friction on
  // the ground.
  EXPECT_GT(rb.Position().z, 0.5f);
  EXPECT_NE(rb.Rotation().x, 0.0f);
}

TEST(RigidBody, ForceModesChangeVelocityByMassAndStep) {
  // Mass 2 kg, a ball of radius 0.5 (inertia 0.4 m r² = 0.2), one step of 0.02 s, no gravity.
  struct Case {
    ForceMode mode;
    float expectedDv;  // for a force of 10 N along x
    float expectedDw;  // for a torque of 1 N·m about z
  };
  // Force divides by mass or inertia and multiplies by the step, giving 0.1 m/s and 0.1 rad/s.
  // Acceleration skips the division, Impulse skips the step, VelocityChange skips both. The
  // largest spin here, 5 rad/s, stays below the default cap of 7.
  const Case cases[] = {
      {ForceMode::Force, 10 / 2.0f * 0.02f, 1 / 0.2f * 0.02f},
      {ForceMode::Acceleration, 10 * 0.02f, 1 * 0.02f},
      {ForceMode::Impulse, 10 / 2.0f, 1 / 0.2f},
      {ForceMode::VelocityChange, 10.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    EngineTestRuntime t;
    // Gravity and angular drag would both add to the changes being measured, so they are switched
    // off.
    fl::SceneObject* o = t.Build(Wheel("Ball", {0, 0, 0}, 0.5f, {{"useGravity", false}, {"angularDrag", 0}}));
    fl::RigidBody& rb = BodyOf(o);
    EXPECT_NEAR(rb.InertiaTensor().z, 0.2f, 1e-5f);
    rb.AddForce({10, 0, 0}, c.mode);
    rb.AddTorque({0, 0, 1}, c.mode);
    Steps(t, 1);
    EXPECT_NEAR(rb.Velocity().x, c.expectedDv, 1e-4f);
    EXPECT_NEAR(rb.AngularVelocity().z, c.expectedDw, 1e-4f);
    // Velocity is updated before position: for Force that is 0.1 * 0.02 = 0.002 m in the first
    // step, where the old speed would give 0.
    EXPECT_NEAR(rb.Position().x, c.expectedDv * 0.02f, 1e-5f);  // moved with the new speed
    // The force was used up by the step.
    Steps(t, 1);
    // A force kept for a second step would double the change, for example 0.2 instead of 0.1 m/s.
    EXPECT_NEAR(rb.Velocity().x, c.expectedDv, 1e-4f);
  }
}

TEST(RigidBody, ForceAtAPointAlsoTurnsTheBody) {
  EngineTestRuntime t;
  fl::SceneObject* o = t.Build(Wheel("Ball", {0, 0, 0}, 0.5f, {{"useGravity", false}, {"angularDrag", 0}}));
  fl::RigidBody& rb = BodyOf(o);
  // 2 N·s up, applied 1 m ahead of the centre: 1 m/s up and 2 N·m·s / 0.2 = 10 rad/s, capped at 7.
  rb.AddForceAtPosition({0, 2, 0}, {1, 0, 0}, ForceMode::Impulse);
  Steps(t, 1);
  EXPECT_NEAR(rb.Velocity().y, 1.0f, 1e-4f);
  EXPECT_NEAR(rb.AngularVelocity().z, 7.0f, 1e-4f);
}

TEST(RigidBody, AngularVelocityNeverExceedsItsMaximum) {
  for (float limit : {7.0f, 60.0f}) {
    SCOPED_TRACE(limit);
    EngineTestRuntime t;
    t.Build(Floor());
    fl::Json extra = {{"constraints", kPlaneLock}};
    // The run with 7 leaves the key out, so it checks the default; the run with 60 checks the
    // configured value.
    if (limit != 7.0f) extra["maxAngularVelocity"] = limit;
    fl::SceneObject* o = t.Build(Wheel("Wheel", {0, 0.5f, 0}, 0.5f, extra));
    fl::RigidBody& rb = BodyOf(o);
    float fastest = 0;
    for (int i = 0; i < 100; ++i) {
      // With inertia 0.2 this impulse alone asks for 200 rad/s, far over both limits, in every
      // step.
      rb.AddTorque({0, 0, -40}, ForceMode::Impulse);
      Steps(t, 1);
      fastest = std::max(fastest, rb.AngularVelocity().Magnitude());
      ASSERT_LE(rb.AngularVelocity().Magnitude(), limit * 1.0001f) << "step " << i;
    }
    // Without this, a wheel that hardly turned would pass the upper bound too.
    EXPECT_GT(fastest, limit * 0.99f);
  }
}

TEST(RigidBody, RotationLockHoldsAWheelStillUnderTorque) {
  EngineTestRuntime t;
  t.Build(Floor());
  fl::SceneObject* o =
      t.Build(Wheel("Rear", {0, 0.5f, 0}, 0.5f, {{"constraints", kPlaneLock}, {"maxAngularVelocity", 60}}));
  fl::RigidBody& rb = BodyOf(o);
  Steps(t, 10);
  rb.SetVelocity({3, 0, 0});
  // Throttle and brake in one step: the throttle's impulse comes first, the lock wins.
  rb.AddTorque({0, 0, -1.2f}, ForceMode::Impulse);
  rb.SetRotationLocked(true);
  // Read after locking and before the next step, so the impulse queued just above must not turn
  // the wheel either.
  const fl::Quaternion held = rb.Rotation();
  for (int i = 0; i < 50; ++i) {
    rb.AddTorque({0, 0, -1.2f}, ForceMode::Impulse);
    rb.AddTorque({0, 0, -30}, ForceMode::Force);
    Steps(t, 1);
    ASSERT_EQ(rb.Rotation(), held) << "step " << i;
    ASSERT_EQ(rb.AngularVelocity().z, 0.0f);
  }
  EXPECT_TRUE(rb.RotationLocked());
  EXPECT_LT(rb.Velocity().x, 3.0f);  // it slid on the floor with friction instead of rolling

  rb.SetRotationLocked(false);
  // -1.2 / 0.2 asks for -6 rad/s; friction may take some of it, so only -1 is required.
  rb.AddTorque({0, 0, -1.2f}, ForceMode::Impulse);
  Steps(t, 5);
  EXPECT_LT(rb.AngularVelocity().z, -1.0f);
  // Unlocking must neither drop the configured plane lock nor leave the z rotation frozen.
  EXPECT_EQ(rb.Constraints(), RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                                  RigidbodyConstraints::FreezeRotationY);
}

TEST(RigidBody, ContinuousWheelDoesNotPassThroughThinGround) {
  EngineTestRuntime t;
  t.Build(Floor("Floor", 0, "Ground", 0.05f));
  fl::SceneObject* o = t.Build(
      Wheel("Wheel", {0, 3, 0}, 0.1f, {{"collisionDetection", "continuous"}, {"constraints", kPlaneLock}}));
  fl::RigidBody& rb = BodyOf(o);
  rb.SetVelocity({20, -150, 0});  // 3 m in one step: twenty times the wheel's size
  Steps(t, 60);
  // Above 0 means the ground held the wheel; below 3 means it did not stay at or bounce past its
  // start.
  EXPECT_GT(rb.Position().y, 0.0f);
  EXPECT_LT(rb.Position().y, 3.0f);
}

TEST(RigidBody, KinematicBodyFollowsItsObjectAndPushesOthers) {
  EngineTestRuntime t;
  t.Build(Floor());
  fl::SceneObject* pusher = t.Build(Box("Pusher", {-3, 0.5f, 0}, 1, {{"isKinematic", true}}));
  fl::SceneObject* box = t.Build(Box("Box", {0, 0.5f, 0}));
  Steps(t, 5);
  for (int i = 0; i < 60; ++i) {
    // 0.05 per step is 2.5 m/s. The unit boxes start with a gap of 2, so they touch at i = 40 and
    // the last 19 moves push.
    pusher->GetTransform().SetPosition({-3 + 0.05f * i, 0.5f, 0});
    Steps(t, 1);
  }
  EXPECT_NEAR(BodyOf(pusher).Position().x, -0.05f, 1e-5f);  // never moved by the world
  EXPECT_GT(BodyOf(box).Position().x, 0.5f);                // pushed ahead of it
}

TEST(RigidBody, TeleportedBodyKeepsItsNewPose) {
  EngineTestRuntime t;
  t.Build(Floor());
  fl::SceneObject* box = t.Build(Box("Prop", {0, 0.5f, 0}));
  Steps(t, 20);
  fl::RigidBody& rb = BodyOf(box);
  // The pose is written through the object, not the body, and the next step must take it over
  // instead of restoring the old one.
  box->GetTransform().SetPositionAndRotation({4, 3, 0}, fl::Quaternion::Euler(0, 0, 45));
  rb.SetVelocity({});
  rb.SetAngularVelocity({});
  Steps(t, 1);
  EXPECT_NEAR(rb.Position().x, 4, 1e-3f);
  // One step of gravity gives 0.196 m/s and so a drop of 0.0039 m. The tolerance is smaller than
  // that drop, so a body that was left asleep would fail as well.
  EXPECT_NEAR(rb.Position().y, 3 - 9.81f * 0.02f * 0.02f, 1e-3f);
}

// A prop asleep on the floor still takes a designer change at the next step, though the world
// passes over sleeping bodies whose fields stayed as they were. Nothing here asks the body
// itself (its accessors bring it up to date on their own): the change must come from the step.
TEST(RigidBody, DesignerChangesReachASleepingBody) {
  struct Case {
    const char* name;
    std::function<void(fl::RigidBody&)> change;
    bool holdsItsPose;  // lifted and tilted by hand, it stays there (else it falls)
    bool holdsItsTilt;  // it keeps the tilt (else it tumbles onto a face)
  };
  const Case cases[] = {
      {"unchanged", [](fl::RigidBody&) {}, false, false},
      {"gravity", [](fl::RigidBody& rb) { rb.useGravity = false; }, true, true},
      {"kinematic", [](fl::RigidBody& rb) { rb.isKinematic = true; }, true, true},
      {"constraints", [](fl::RigidBody& rb) { rb.constraints = RigidbodyConstraints::FreezePositionY; }, true,
       true},
      {"rotation lock", [](fl::RigidBody& rb) { rb.SetRotationLocked(true); }, false, true},
  };
  const fl::Quaternion tilt = fl::Quaternion::Euler(0, 0, 30);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EngineTestRuntime t;
    t.Build(Floor());
    fl::SceneObject* crate = t.Build(Box("Crate", {0, 0.5f, 0}, 5));
    fl::RigidBody& rb = BodyOf(crate);
    for (int i = 0; i < 400 && !rb.IsSleeping(); ++i) Steps(t, 1);
    ASSERT_TRUE(rb.IsSleeping());
    Steps(t, 3);  // asleep for a few steps, passed over by the world
    c.change(rb);
    Steps(t, 2);
    fl::Transform& tr = crate->GetTransform();
    tr.SetPositionAndRotation({0, 3, 0}, tilt);  // wakes it
    Steps(t, 100);
    const fl::Quaternion q = tr.Rotation();
    const float alike = std::abs(q.x * tilt.x + q.y * tilt.y + q.z * tilt.z + q.w * tilt.w);
    EXPECT_EQ(std::abs(tr.Position().y - 3.0f) < 1e-4f, c.holdsItsPose) << tr.Position().y;
    EXPECT_EQ(alike > 0.9999f, c.holdsItsTilt) << alike;
  }
}

}  // namespace
}  // namespace fltest
