/*
 * Turns script calls on a body into reads and changes of its Bullet counterpart. Most operations
 * go through Live, which syncs the scene, applies changed fields and yields the Bullet body or
 * null; a null turns the call into a no-op or a false return. The AsStepped reads and CenterOfMass
 * skip that and use the record as it stands. Setters, forces and torques end by activating the
 * body, since a sleeping one would not be moved by the step.
 */
#include "platform/physics/BodyHandle.h"

#include "platform/physics/BulletScene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace fl {

namespace {
// The Bullet body of a record, brought up to date with the scene first; null when the body
// is not in a world (or is kinematic and `dynamicOnly` is set).
btRigidBody* Live(BodyRecord* r, bool dynamicOnly = false) {
  // Sync comes before the body test because it may build the body of a record that has just
  // joined. The kinematic flag is tested last, once the component's current fields have been
  // applied.
  if (!r) return nullptr;
  r->scene->Sync();
  if (!r->body) return nullptr;
  r->scene->ApplyBodyProperties(*r);
  if (dynamicOnly && r->kinematic) return nullptr;
  return r->body.get();
}
}  // namespace

void BodyHandle::Join(PhysicsWorld& world, RigidBody& rb) { world.Scene().AddBody(rb); }

void BodyHandle::Leave(RigidBody& rb) const {
  // RemoveBody destroys the record r_ points to, so this handle must not be used afterwards.
  if (r_) r_->scene->RemoveBody(rb);
}

void BodyHandle::Refresh() const { Live(r_); }

bool BodyHandle::Velocity(Vector3& out) const {
  btRigidBody* b = Live(r_);
  if (b) out = FromBt(b->getLinearVelocity());
  return b;
}

bool BodyHandle::VelocityAsStepped(Vector3& out) const {
  // A body that has joined but is not built yet gives false here, where Velocity would have it
  // built first.
  if (!r_ || !r_->body) return false;
  out = FromBt(r_->body->getLinearVelocity());
  return true;
}

bool BodyHandle::AngularVelocity(Vector3& out) const {
  btRigidBody* b = Live(r_);
  if (b) out = FromBt(b->getAngularVelocity());
  return b;
}

bool BodyHandle::AngularVelocityAsStepped(Vector3& out) const {
  if (!r_ || !r_->body) return false;
  out = FromBt(r_->body->getAngularVelocity());
  return true;
}

bool BodyHandle::SetVelocity(const Vector3& v) const {
  btRigidBody* b = Live(r_, true);
  if (!b) return false;
  // The factor works per axis: with (1, 1, 0), a request for (3, 4, 5) sets (3, 4, 0), so a locked
  // axis gains no speed.
  b->setLinearVelocity(ToBt(v) * b->getLinearFactor());
  b->activate(true);
  return true;
}

bool BodyHandle::SetAngularVelocity(const Vector3& w) const {
  btRigidBody* b = Live(r_, true);
  if (!b) return false;
  b->setAngularVelocity(ToBt(w) * b->getAngularFactor());
  b->activate(true);
  return true;
}

void BodyHandle::AddForce(const Vector3& force, ForceMode mode) const {
  btRigidBody* b = Live(r_, true);
  if (!b) return;
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force:
      b->applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      // Bullet divides by the mass, so multiplying first cancels it: at mass 4, an acceleration of
      // 3 becomes a force of 12.
      b->applyCentralForce(f * r_->mass);
      break;
    case ForceMode::Impulse:
      b->applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      b->applyCentralImpulse(f * r_->mass);
      break;
  }
  b->activate(true);
}

void BodyHandle::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) const {
  btRigidBody* b = Live(r_, true);
  if (!b) return;
  const btVector3 f = ToBt(force);
  // Read after Live, so the centre of mass matches the shapes just synced.
  const btVector3 arm = ToBt(worldPoint - r_->component->WorldCenterOfMass());
  switch (mode) {
    case ForceMode::Force:
      b->applyForce(f, arm);
      break;
    case ForceMode::Acceleration:
      b->applyForce(f * r_->mass, arm);
      break;
    case ForceMode::Impulse:
      b->applyImpulse(f, arm);
      break;
    case ForceMode::VelocityChange:
      b->applyImpulse(f * r_->mass, arm);
      break;
  }
  b->activate(true);
}

void BodyHandle::AddTorque(const Vector3& torque, ForceMode mode) const {
  btRigidBody* b = Live(r_, true);
  if (!b) return;
  const btVector3 t = ToBt(torque);
  // The world inertia tensor turns an angular acceleration or velocity change into a torque.
  auto inertiaTimes = [b](const btVector3& v) {
    const btMatrix3x3& r = b->getWorldTransform().getBasis();
    // Local inertia is a diagonal along the body's own axes, so the vector is turned into that
    // frame, scaled and turned back.
    return r * (b->getLocalInertia() * (r.transpose() * v));
  };
  switch (mode) {
    case ForceMode::Force:
      b->applyTorque(t);
      break;
    case ForceMode::Acceleration:
      b->applyTorque(inertiaTimes(t));
      break;
    case ForceMode::Impulse:
      b->applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor());
      break;
  }
  b->activate(true);
}

Vector3 BodyHandle::CenterOfMass() const { return r_ ? r_->com : Vector3{}; }

bool BodyHandle::InertiaTensor(Vector3& out) const {
  if (!Live(r_)) return false;
  out = FromBt(r_->inertiaPerKg) * r_->mass;
  return true;
}

void BodyHandle::Sleep() const {
  if (btRigidBody* b = Live(r_, true)) {
    // Step predicts a sleeping body's pose once and keeps it, which holds only if no speed is
    // left.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
  }
}

void BodyHandle::WakeUp() const {
  if (btRigidBody* b = Live(r_, true)) b->activate(true);
}

bool BodyHandle::IsSleeping() const {
  btRigidBody* b = Live(r_, true);
  return b && b->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace fl
