/*
 * Tests a DriveJoint that holds a rider's hips over a kinematic chassis by spring and damper.
 * BuildRider() makes the scene, Steps() advances the physics, and the tests then compare where the
 * hips ended up.
 */
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include "platform/core/Transform.h"
#include "platform/physics/DriveJoint.h"

namespace fltest {
namespace {

// Hips hanging 1 m above a kinematic chassis turned by `chassisTurn` degrees about z.
fl::SceneObject* BuildRider(EngineTestRuntime& t, float chassisTurn,
                            fl::Json driveExtra = fl::Json::object()) {
  fl::Json drive = {{"type", "DriveJoint"}, {"connectedBody", "Chassis"}, {"spring", 2000}, {"damper", 100}};
  // Replaces or adds single keys: passing a damper of 5 overrides the 100 and leaves the spring at
  // 2000.
  drive.update(driveExtra);
  return t.Build(
      {{"name", "Bike"},
       {"children",
        {{{"name", "Chassis"},
          {"rotation", {0, 0, chassisTurn}},
          {"components", {{{"type", "RigidBody"}, {"isKinematic", true}}, {{"type", "BoxCollider"}}}}},
         {{"name", "Hips"},
          {"position", {0, 1.2f, 0}},
          {"components",
           {{{"type", "RigidBody"}, {"mass", 1}}, {{"type", "SphereCollider"}, {"radius", 0.2}}, drive}}}}}});
}

TEST(DriveJoint, PullsTheBodyToAMovedTarget) {
  struct Case {
    float turn;
    fl::Vector3 target;
    fl::Vector3 expectedWorld;  // hips position, from the chassis at the origin
  };
  // Targets are offsets from the rest pose along the chassis's axes. Unturned, y ends at 1.2 - 0.2
  // = 1.0; turned by 90 degrees, the chassis's x points up, so 0.3 along it gives 1.2 + 0.3 = 1.5.
  for (const Case& c : {Case{0, {0.3f, -0.2f, 0}, {0.3f, 1.0f, 0}}, Case{90, {0.3f, 0, 0}, {0, 1.5f, 0}}}) {
    SCOPED_TRACE(c.turn);
    EngineTestRuntime t;
    BuildRider(t, c.turn);
    auto* hips = t->Find("Bike/Hips");
    auto* drive = hips->GetComponent<fl::DriveJoint>();
    Steps(t, 50);
    // The spring sags by about 9.8 / 2000 = 0.005 m under the hips' weight, well within the
    // tolerance.
    EXPECT_NEAR(BodyOf(hips).Position().y, 1.2f, 0.02f);  // holds the rest pose
    drive->SetTargetPosition(c.target);
    EXPECT_EQ(drive->TargetPosition(), c.target);
    Steps(t, 100);
    const fl::Vector3 p = BodyOf(hips).Position();
    EXPECT_NEAR(p.x, c.expectedWorld.x, 0.02f);
    EXPECT_NEAR(p.y, c.expectedWorld.y, 0.02f);
    EXPECT_NEAR(p.z, 0.0f, 0.01f);
    EXPECT_NEAR(drive->CurrentPosition().x, c.target.x, 0.02f);
  }
}

TEST(DriveJoint, NeverPullsHarderThanItsMaximum) {
  EngineTestRuntime t;
  BuildRider(t, 0, {{"maxForce", 5}, {"damper", 5}});  // less than the hips' weight of 9.8 N
  auto* hips = t->Find("Bike/Hips");
  Steps(t, 100);
  EXPECT_LT(BodyOf(hips).Position().y, 1.2f - 0.5f);
}

}  // namespace
}  // namespace fltest
