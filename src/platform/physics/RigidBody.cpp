#include "platform/physics/RigidBody.h"

#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletScene.h"
#include "platform/physics/PhysicsWorld.h"

namespace fl {

namespace {
// The Bullet body of a record, brought up to date with the scene first; null when the body
// is not in a world (or is kinematic and `dynamicOnly` is set).
btRigidBody* Live(BodyRecord* r, bool dynamicOnly = false) {
  if (!r) return nullptr;
  r->scene->Sync();
  if (!r->body) return nullptr;
  r->scene->ApplyBodyProperties(*r);
  if (dynamicOnly && r->kinematic) return nullptr;
  return r->body.get();
}
}  // namespace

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

RigidBody::~RigidBody() {
  if (record_) record_->scene->RemoveBody(*this);
}

void RigidBody::OnEnable() {
  if (auto* w = Rt().Module<PhysicsWorld>()) w->Scene().AddBody(*this);
}

void RigidBody::OnDisable() {
  if (record_) record_->scene->RemoveBody(*this);
}

Vector3 RigidBody::Velocity() const {
  if (btRigidBody* b = Live(record_)) return FromBt(b->getLinearVelocity());
  return pendingVelocity_;
}

void RigidBody::SetVelocity(const Vector3& v) {
  if (btRigidBody* b = Live(record_, true)) {
    b->setLinearVelocity(ToBt(v) * b->getLinearFactor());
    b->activate(true);
    return;
  }
  if (!record_) {
    pendingVelocity_ = v;
    velocityPending_ = true;
  }
}

Vector3 RigidBody::AngularVelocity() const {
  if (btRigidBody* b = Live(record_)) return FromBt(b->getAngularVelocity());
  return pendingAngularVelocity_;
}

void RigidBody::SetAngularVelocity(const Vector3& w) {
  if (btRigidBody* b = Live(record_, true)) {
    b->setAngularVelocity(ToBt(w) * b->getAngularFactor());
    b->activate(true);
    return;
  }
  if (!record_) {
    pendingAngularVelocity_ = w;
    velocityPending_ = true;
  }
}

void RigidBody::SetRotationLocked(bool locked) {
  rotationLocked_ = locked;
  // At once: a torque given later in the same step must see the new state.
  Live(record_);
}

void RigidBody::AddForce(const Vector3& force, ForceMode mode) {
  btRigidBody* b = Live(record_, true);
  if (!b) return;
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force:
      b->applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      b->applyCentralForce(f * record_->mass);
      break;
    case ForceMode::Impulse:
      b->applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      b->applyCentralImpulse(f * record_->mass);
      break;
  }
  b->activate(true);
}

void RigidBody::AddRelativeForce(const Vector3& force, ForceMode mode) { AddForce(Rotation() * force, mode); }

void RigidBody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
  btRigidBody* b = Live(record_, true);
  if (!b) return;
  const btVector3 f = ToBt(force);
  const btVector3 arm = ToBt(worldPoint - WorldCenterOfMass());
  switch (mode) {
    case ForceMode::Force:
      b->applyForce(f, arm);
      break;
    case ForceMode::Acceleration:
      b->applyForce(f * record_->mass, arm);
      break;
    case ForceMode::Impulse:
      b->applyImpulse(f, arm);
      break;
    case ForceMode::VelocityChange:
      b->applyImpulse(f * record_->mass, arm);
      break;
  }
  b->activate(true);
}

void RigidBody::AddTorque(const Vector3& torque, ForceMode mode) {
  btRigidBody* b = Live(record_, true);
  if (!b) return;
  const btVector3 t = ToBt(torque);
  // The world inertia tensor turns an angular acceleration or velocity change into a torque.
  auto inertiaTimes = [b](const btVector3& v) {
    const btMatrix3x3& r = b->getWorldTransform().getBasis();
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

void RigidBody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
  AddTorque(Rotation() * torque, mode);
}

Vector3 RigidBody::Position() const { return GetTransform().Position(); }
Quaternion RigidBody::Rotation() const { return GetTransform().Rotation(); }

Vector3 RigidBody::WorldCenterOfMass() const {
  const Transform& t = GetTransform();
  return record_ ? t.Position() + t.Rotation() * record_->com : t.Position();
}

Vector3 RigidBody::InertiaTensor() const {
  if (!Live(record_)) return {};
  return FromBt(record_->inertiaPerKg) * record_->mass;
}

void RigidBody::MovePosition(const Vector3& position) { GetTransform().SetPosition(position); }
void RigidBody::MoveRotation(const Quaternion& rotation) { GetTransform().SetRotation(rotation); }

void RigidBody::Sleep() {
  if (btRigidBody* b = Live(record_, true)) {
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
  }
}

void RigidBody::WakeUp() {
  if (btRigidBody* b = Live(record_, true)) b->activate(true);
}

bool RigidBody::IsSleeping() const {
  btRigidBody* b = Live(record_, true);
  return b && b->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace fl
