#pragma once
// Wiring of the physics layer: the component classes data files may name, and the module.

namespace fl {

class ComponentRegistry;
class PhysicsWorld;
class Runtime;

// RigidBody, BoxCollider, SphereCollider, CapsuleCollider, GroundStrip, HingeJoint, DriveJoint.
void RegisterPhysicsComponents(ComponentRegistry& registry);
// Adds the physics world to a runtime (once; a second call returns the same world) and its
// counters to the state dump.
PhysicsWorld& AddPhysicsModule(Runtime& rt);

}  // namespace fl
