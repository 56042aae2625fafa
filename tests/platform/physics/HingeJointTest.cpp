/*
 * Runs small hinge scenes in fresh runtimes and checks them through body positions and the angle
 * the joint reports. Three tests swing a bob on a 2 m arm from a pivot fixed in the world, free,
 * limited or sprung; the last hinges a wheel to a second body. Each builds its scene from JSON,
 * advances it in 0.02 s steps, then measures.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestScene.h"
#include "platform/core/Transform.h"
#include "platform/physics/HingeJoint.h"

namespace fltest {
namespace {

// The pivot is fixed here and must match Pendulum: bob at (2, 5, 0) plus anchor (-2, 0, 0) gives
// (0, 5, 0).
float DistanceToPivot(fl::SceneObject* bob) {
  return fl::Vector3::Distance(BodyOf(bob).Position(), fl::Vector3{0, 5, 0});
}

TEST(HingeJoint, KeepsItsAnchorWhileSwinging) {
  EngineTestRuntime t;
  fl::SceneObject* bob = t.Build(Pendulum());
  float lowest = 5;
  for (int i = 0; i < 150; ++i) {
    Steps(t, 1);
    ASSERT_NEAR(DistanceToPivot(bob), 2.0f, 0.02f) << "step " << i;
    ASSERT_NEAR(BodyOf(bob).Position().z, 0.0f, 1e-3f);
    lowest = std::min(lowest, BodyOf(bob).Position().y);
  }
  EXPECT_NEAR(lowest, 3.0f, 0.05f);  // swung through the bottom of its circle
  EXPECT_EQ(World(t).JointCount(), 1);
}

TEST(HingeJoint, StopsAtItsLimits) {
  // The bob starts level with the pivot (angle 0) and falls clockwise (negative about +z).
  struct Case {
    float min, max;
    float expected;
  };
  // With min -20 the limit stops the fall; with min -135 the bob hangs straight down at -90 before
  // reaching it.
  for (const Case& c : {Case{-20, 45, -20}, Case{-135, 10, -90}}) {
    SCOPED_TRACE(c.min);
    EngineTestRuntime t;
    // Drag of 3 damps the swing, so the bob has settled when the angle is read after 5 s.
    fl::SceneObject* bob =
        t.Build(Pendulum({{"useLimits", true}, {"limits", {{"min", c.min}, {"max", c.max}}}}, {{"drag", 3}}));
    Steps(t, 250);
    auto* hinge = bob->GetComponent<fl::HingeJoint>();
    EXPECT_NEAR(hinge->Angle(), c.expected, 3.0f);
    const float a = c.expected * fl::kDegToRad;
    // For -20 degrees this expects x = 1.88 and y = 4.32.
    EXPECT_NEAR(BodyOf(bob).Position().x, 2 * std::cos(a), 0.1f);
    EXPECT_NEAR(BodyOf(bob).Position().y, 5 + 2 * std::sin(a), 0.1f);
  }
}

TEST(HingeJoint, SpringHoldsTheTargetAngle) {
  // At 30 degrees gravity's lever shortens to about 1.73 m, so the sag is nearer 2 degrees, within
  // the tolerance.
  for (float target : {0.0f, 30.0f}) {
    SCOPED_TRACE(target);
    EngineTestRuntime t;
    fl::SceneObject* bob = t.Build(Pendulum(
        {{"useSpring", true}, {"spring", {{"spring", 500}, {"damper", 20}, {"targetPosition", target}}}}));
    Steps(t, 200);
    // Gravity pulls m g L = 19.6 N·m: 0.04 rad (2.2 degrees) below the target.
    EXPECT_NEAR(bob->GetComponent<fl::HingeJoint>()->Angle(), target - 2.2f, 1.0f);
  }
}

TEST(HingeJoint, JoinsTwoBodiesAtTheAnchor) {
  EngineTestRuntime t;
  t.Build(Floor());
  t.Build({{"name", "Bike"},
           {"children",
            {Box("Chassis", {0, 1.5f, 0}, 5),
             {{"name", "Wheel"},
              {"position", {1, 0.5f, 0}},
              {"components",
               {{{"type", "RigidBody"}, {"mass", 1}},
                {{"type", "SphereCollider"}, {"radius", 0.5}},
                {{"type", "HingeJoint"}, {"connectedBody", "Chassis"}, {"axis", {0, 0, 1}}}}}}}}});
  fl::SceneObject* chassis = t->Find("Bike/Chassis");
  fl::SceneObject* wheel = t->Find("Bike/Wheel");
  BodyOf(wheel).SetAngularVelocity({0, 0, -5});
  Steps(t, 100);
  // The wheel's centre stays where it was on the chassis, whatever the chassis did.
  const fl::Vector3 onChassis = chassis->GetTransform().InverseTransformPoint(BodyOf(wheel).Position());
  // The starting offset is (1, 0.5) - (0, 1.5) = (1, -1).
  EXPECT_NEAR(onChassis.x, 1.0f, 0.03f);
  EXPECT_NEAR(onChassis.y, -1.0f, 0.03f);
  EXPECT_GT(std::fabs(wheel->GetComponent<fl::HingeJoint>()->Angle()), 10.0f);  // it turns freely
}

}  // namespace
}  // namespace fltest
