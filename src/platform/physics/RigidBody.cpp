/*
 * Gives game code a body's settings, forces and velocities, with the Bullet side reached through a
 * short-lived BodyHandle around record_. Enabling joins the physics world and disabling leaves it.
 * Velocities set while there is no record wait in pending fields, which the getters also fall back
 * on. Position and rotation come from the object's transform.
 */
#include "platform/physics/RigidBody.h"

#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/physics/BodyHandle.h"
#include "platform/physics/PhysicsWorld.h"

namespace fl {

void RigidBody::Describe(ClassBuilder<RigidBody>& c) {
  c.Field("mass", &RigidBody::mass)
      .Field("drag", &RigidBody::drag)
      .Field("angularDrag", &RigidBody::angularDrag)
      .Field("useGravity", &RigidBody::useGravity)
      .Field("isKinematic", &RigidBody::isKinematic)
      .Field("maxAngularVelocity", &RigidBody::maxAngularVelocity)
      .Field("collisionDetection", &RigidBody::collisionDetection)
      .Field("constraints", &RigidBody::constraints)
      .Field("customCenterOfMass", &RigidBody::customCenterOfMass)
      .Field("centerOfMass", &RigidBody::centerOfMass)
      .Method("Sleep", &RigidBody::Sleep)
      .Method("WakeUp", &RigidBody::WakeUp);
}

// Leaves here too, so that leaving does not depend on OnDisable having run first.
RigidBody::~RigidBody() { BodyHandle(record_).Leave(*this); }

void RigidBody::OnEnable() {
  if (auto* w = Rt().Module<PhysicsWorld>()) BodyHandle::Join(*w, *this);
}

void RigidBody::OnDisable() { BodyHandle(record_).Leave(*this); }

Vector3 RigidBody::Velocity() const {
  Vector3 v;
  return BodyHandle(record_).Velocity(v) ? v : pendingVelocity_;
}

Vector3 RigidBody::VelocityAsStepped() const {
  Vector3 v;
  return BodyHandle(record_).VelocityAsStepped(v) ? v : pendingVelocity_;
}

void RigidBody::SetVelocity(const Vector3& v) {
  // The handle takes the value if it can. Otherwise it is kept as pending only when there is no
  // record; with a record, the pending value stays as it was.
  if (BodyHandle(record_).SetVelocity(v)) return;
  if (!record_) {
    pendingVelocity_ = v;
    velocityPending_ = true;
  }
}

Vector3 RigidBody::AngularVelocity() const {
  Vector3 w;
  return BodyHandle(record_).AngularVelocity(w) ? w : pendingAngularVelocity_;
}

Vector3 RigidBody::AngularVelocityAsStepped() const {
  Vector3 w;
  return BodyHandle(record_).AngularVelocityAsStepped(w) ? w : pendingAngularVelocity_;
}

void RigidBody::SetAngularVelocity(const Vector3& w) {
  if (BodyHandle(record_).SetAngularVelocity(w)) return;
  if (!record_) {
    pendingAngularVelocity_ = w;
    // One flag serves both velocities, so setting either marks the pair as pending.
    velocityPending_ = true;
  }
}

void RigidBody::SetRotationLocked(bool locked) {
  rotationLocked_ = locked;
  // At once: a torque given later in the same step must see the new state.
  BodyHandle(record_).Refresh();
}

void RigidBody::AddForce(const Vector3& force, ForceMode mode) { BodyHandle(record_).AddForce(force, mode); }

// Turns the vector from the body's axes to the world's: with the body turned 90 degrees about z,
// (1, 0, 0) is applied as (0, 1, 0).
void RigidBody::AddRelativeForce(const Vector3& force, ForceMode mode) { AddForce(Rotation() * force, mode); }

void RigidBody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
  BodyHandle(record_).AddForceAtPosition(force, worldPoint, mode);
}

void RigidBody::AddTorque(const Vector3& torque, ForceMode mode) {
  BodyHandle(record_).AddTorque(torque, mode);
}

void RigidBody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
  AddTorque(Rotation() * torque, mode);
}

Vector3 RigidBody::Position() const { return GetTransform().Position(); }
Quaternion RigidBody::Rotation() const { return GetTransform().Rotation(); }

Vector3 RigidBody::WorldCenterOfMass() const {
  const Transform& t = GetTransform();
  // The handle's centre is in the object's frame, so it is turned, then shifted: centre (1, 0, 0)
  // on a body at (2, 0, 0) turned 90 degrees about z gives (2, 1, 0). With no record the object's
  // position stands in.
  return record_ ? t.Position() + t.Rotation() * BodyHandle(record_).CenterOfMass() : t.Position();
}

Vector3 RigidBody::InertiaTensor() const {
  Vector3 inertia;
  // Zero stands for no answer from the handle, so check before dividing by a component.
  return BodyHandle(record_).InertiaTensor(inertia) ? inertia : Vector3{};
}

// Writes only the transform; the world takes the new pose over before it next steps.
void RigidBody::MovePosition(const Vector3& position) { GetTransform().SetPosition(position); }
void RigidBody::MoveRotation(const Quaternion& rotation) { GetTransform().SetRotation(rotation); }

void RigidBody::Sleep() { BodyHandle(record_).Sleep(); }
void RigidBody::WakeUp() { BodyHandle(record_).WakeUp(); }
bool RigidBody::IsSleeping() const { return BodyHandle(record_).IsSleeping(); }

}  // namespace fl
