#pragma once
// RigidBody's way into the physics world. Every operation first brings the world up to date
// with the scene (joins, rebuilt shapes, changed designer fields), so it acts on the body as
// the next step will see it; then it reads or moves the simulated body. A handle on a body
// that is not in a world does nothing (the reads say so by returning false).

#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"

namespace fl {

class PhysicsWorld;
class RigidBody;
struct BodyRecord;

class BodyHandle {
 public:
  explicit BodyHandle(BodyRecord* record) : r_(record) {}

  static void Join(PhysicsWorld& world, RigidBody& rb);
  void Leave(RigidBody& rb) const;

  // Brings the world up to date with the body's fields at once.
  void Refresh() const;

  bool Velocity(Vector3& out) const;
  // As Velocity, from the Bullet body as it is, without syncing the scene first.
  bool VelocityAsStepped(Vector3& out) const;
  bool AngularVelocity(Vector3& out) const;
  bool AngularVelocityAsStepped(Vector3& out) const;
  // False when the body is not in a world or is kinematic, and nothing was set.
  bool SetVelocity(const Vector3& v) const;
  bool SetAngularVelocity(const Vector3& w) const;

  // Forces and torques move only dynamic bodies in a world. AddForceAtPosition takes the lever
  // arm from the body's centre of mass once the world is up to date.
  void AddForce(const Vector3& force, ForceMode mode) const;
  void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) const;
  void AddTorque(const Vector3& torque, ForceMode mode) const;

  // The centre of mass in the object's frame (unscaled) as last built; no update first.
  Vector3 CenterOfMass() const;
  bool InertiaTensor(Vector3& out) const;

  void Sleep() const;
  void WakeUp() const;
  bool IsSleeping() const;

 private:
  BodyRecord* r_;
};

}  // namespace fl
