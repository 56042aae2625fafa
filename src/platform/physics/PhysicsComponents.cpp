/*
 * Hooks the physics layer into the engine in two separate steps: the component classes go into a
 * registry, and one physics world goes into a runtime together with a provider that reports its
 * counters.
 */
#include "platform/physics/PhysicsComponents.h"

#include <memory>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/DriveJoint.h"
#include "platform/physics/GroundStrip.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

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
  // Returning early also keeps a second call from adding the state provider again.
  if (PhysicsWorld* existing = rt.Module<PhysicsWorld>()) return *existing;
  PhysicsWorld* world = rt.AddModule(std::make_unique<PhysicsWorld>(rt));
  // Captures the bare pointer, so the counts are read when the provider runs, and the world must
  // still exist then.
  rt.AddStateProvider("Physics", [world] {
    return Json{{"bodies", world->BodyCount()},
                {"colliders", world->ColliderCount()},
                {"joints", world->JointCount()},
                {"steps", world->StepCount()}};
  });
  return *world;
}

}  // namespace fl
