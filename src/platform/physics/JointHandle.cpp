/*
 * Builds and steers the Bullet constraint kept in a joint's record. MakeHinge or MakeDrive creates
 * it from the record's bodies and frames, and the joint's calls before each step then set its
 * limits, motor or springs. The two Make calls need a record with its own body in place, while the
 * hinge and drive calls do nothing without a constraint.
 */
#include "platform/physics/JointHandle.h"

#include "platform/physics/BulletScene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PlanarConstraint.h"

namespace fl {

namespace {
// The cast is unchecked, so the record must have been filled by MakeHinge; DriveOf likewise needs
// one from MakeDrive.
btHingeConstraint* HingeOf(JointRecord* r) {
  return r && r->constraint ? static_cast<btHingeConstraint*>(r->constraint.get()) : nullptr;
}

btGeneric6DofSpring2Constraint* DriveOf(JointRecord* r) {
  return r && r->constraint ? static_cast<btGeneric6DofSpring2Constraint*>(r->constraint.get()) : nullptr;
}
}  // namespace

void JointHandle::Join(PhysicsWorld& world, Joint& j) { world.Scene().AddJoint(j); }

void JointHandle::Leave(Joint& j) const {
  if (r_) r_->scene->RemoveJoint(j);
}

bool JointHandle::InWorld() const {
  if (!r_) return false;
  r_->scene->Sync();
  return r_->constraint != nullptr;
}

// Unlike InWorld, this looks at the record as it stands, without syncing the scene.
bool JointHandle::HasConstraint() const { return r_ && r_->constraint; }

void JointHandle::MakeHinge() const {
  // The own body goes in as Bullet's body A. HingeSpeed relies on that order when it subtracts B's
  // spin from A's and pairs A's rotation with frameOwn.
  btRigidBody& own = *r_->own->body;
  btRigidBody& other = r_->connected ? *r_->connected->body : btTypedConstraint::getFixedBody();
  r_->constraint = std::make_unique<PlanarConstraint<btHingeConstraint>>(own, other, r_->frameOwn,
                                                                         r_->frameConnected, false);
}

void JointHandle::MakeDrive() const {
  // The connected body is Bullet's first body, so the measured position is that of this
  // body's anchor in the connected body's frame: the frame the target is written in.
  btRigidBody& other = r_->connected ? *r_->connected->body : btTypedConstraint::getFixedBody();
  auto d = std::make_unique<PlanarConstraint<btGeneric6DofSpring2Constraint>>(
      other, *r_->own->body, r_->frameConnected, r_->frameOwn);
  // Lower limits above upper ones: every axis is free, the springs do the holding.
  d->setLinearLowerLimit(btVector3(1, 1, 1));
  d->setLinearUpperLimit(btVector3(-1, -1, -1));
  d->setAngularLowerLimit(btVector3(1, 1, 1));
  d->setAngularUpperLimit(btVector3(-1, -1, -1));
  // Only the linear springs (axes 0 to 2) start enabled; SetDriveTurnSpring switches the turning
  // axes 3 to 5.
  for (int i = 0; i < 3; ++i) d->enableSpring(i, true);
  r_->constraint = std::move(d);
}

void JointHandle::SetHingeLimit(float low, float high) const {
  if (btHingeConstraint* h = HingeOf(r_)) h->setLimit(low, high);
}

void JointHandle::StopHingeMotor() const {
  if (btHingeConstraint* h = HingeOf(r_)) h->enableMotor(false);
}

void JointHandle::RunHingeMotor(float speed, float maxImpulse) const {
  btHingeConstraint* h = HingeOf(r_);
  if (!h) return;
  // The cap is an impulse, torque times step length: 10 newton-metres over a 0.02 s step is 0.2.
  h->enableAngularMotor(true, speed, maxImpulse);
  // Called before every step while the hinge spring is on, this keeps both bodies from falling
  // asleep.
  h->getRigidBodyA().activate();
  h->getRigidBodyB().activate();
}

bool JointHandle::HingeAngle(float& radians) const {
  btHingeConstraint* h = HingeOf(r_);
  if (!h) return false;
  radians = h->getHingeAngle();
  return true;
}

float JointHandle::HingeSpeed() const {
  btHingeConstraint* h = HingeOf(r_);
  if (!h) return 0;
  const btRigidBody& own = h->getRigidBodyA();
  const btRigidBody& other = h->getRigidBodyB();
  // Column 2 is the z axis of the joint's frame, the one the hinge turns about, rotated from the
  // body's frame into the world.
  const btVector3 axisWorld =
      own.getCenterOfMassTransform().getBasis() * r_->frameOwn.getBasis().getColumn(2);
  return (own.getAngularVelocity() - other.getAngularVelocity()).dot(axisWorld);
}

bool JointHandle::DriveOffset(Vector3& out) const {
  btGeneric6DofSpring2Constraint* d = DriveOf(r_);
  if (!d) return false;
  // Bullet caches the pivot offset, so without this the values read below could belong to earlier
  // body poses.
  d->calculateTransforms();
  out = {d->getRelativePivotPosition(0), d->getRelativePivotPosition(1), d->getRelativePivotPosition(2)};
  return true;
}

void JointHandle::SetDriveSpring(int axis, float stiffness, float damping, float equilibrium) const {
  btGeneric6DofSpring2Constraint* d = DriveOf(r_);
  if (!d) return;
  // The designer's stiffness as given (Bullet would soften a stiff spring on a light body);
  // the damping keeps Bullet's guard against overshooting in one step.
  d->setStiffness(axis, stiffness, false);
  d->setDamping(axis, damping);
  d->setEquilibriumPoint(axis, equilibrium);
}

void JointHandle::SetDriveTurnSpring(int axis, bool on, float stiffness, float damping) const {
  btGeneric6DofSpring2Constraint* d = DriveOf(r_);
  if (!d) return;
  d->enableSpring(axis, on);
  if (!on) return;
  d->setStiffness(axis, stiffness);
  d->setDamping(axis, damping);
  // Zero is the angle at which the two joint frames line up.
  d->setEquilibriumPoint(axis, 0);
}

void JointHandle::WakeBodies() const {
  if (r_ && r_->constraint) {
    r_->constraint->getRigidBodyA().activate();
    r_->constraint->getRigidBodyB().activate();
  }
}

}  // namespace fl
