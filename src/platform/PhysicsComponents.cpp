/*
 * Registers the rigid body, collider, ground and joint classes, and adds the physics world to a
 * runtime together with its entry in the state dump. The base class Joint isn't registered here,
 * only its concrete kinds.
 */
#include "platform/PhysicsComponents.h"

#include <memory>

#include "platform/BoxCollider.h"
#include "platform/CapsuleCollider.h"
#include "platform/ComponentRegistry.h"
#include "platform/DriveJoint.h"
#include "platform/GroundStrip.h"
#include "platform/HingeJoint.h"
#include "platform/PhysicsWorld.h"
#include "platform/RigidBody.h"
#include "platform/Runtime.h"
#include "platform/SphereCollider.h"

namespace fl {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
  registry.Register<RigidBody>();
  registry.Register<BoxCollider>();
  registry.Register<SphereCollider>();
  registry.Register<CapsuleCollider>();
  registry.Register<GroundStrip>();
  registry.Register<HingeJoint>();
  registry.Register<DriveJoint>();
}

PhysicsWorld& AddPhysicsModule(Runtime& rt) {
  // A repeated call returns the world already there, so the runtime never gets a second one or a
  // second "Physics" entry from here.
  if (PhysicsWorld* existing = rt.Module<PhysicsWorld>()) return *existing;
  PhysicsWorld* world = rt.AddModule(std::make_unique<PhysicsWorld>(rt));
  rt.AddStateProvider("Physics", [world] {
    return Json{{"bodies", world->BodyCount()},
                {"colliders", world->ColliderCount()},
                {"joints", world->JointCount()},
                {"steps", world->StepCount()}};
  });
  return *world;
}

}  // namespace fl
