/*
 * Turns the hinge's fields into a Bullet hinge constraint and drives its limits and spring.
 * LocalFrame supplies the rotation that lines the frame's z up with the axis, CreateConstraint
 * builds the constraint from the record's two frames, and BeforeStep then applies limits and
 * spring torque to it.
 */
#include "platform/HingeJoint.h"

#include <cmath>

#include "platform/BulletScene.h"

namespace fl {

namespace {
btHingeConstraint* HingeOf(JointRecord* r) {
  // The cast holds because CreateConstraint puts nothing but a btHingeConstraint in the record.
  return r && r->constraint ? static_cast<btHingeConstraint*>(r->constraint.get()) : nullptr;
}

float WrapPi(float a) {
  while (a > kPi) a -= 2 * kPi;
  while (a < -kPi) a += 2 * kPi;
  return a;
}
}  // namespace

void HingeJoint::Describe(ClassBuilder<HingeJoint>& c) {
  c.Base<Joint>()
      .Field("axis", &HingeJoint::axis)
      .Field("useLimits", &HingeJoint::useLimits)
      .Field("limits", &HingeJoint::limits)
      .Field("useSpring", &HingeJoint::useSpring)
      .Field("spring", &HingeJoint::spring);
}

Quaternion HingeJoint::LocalFrame() const {
  // The rotation that takes z onto the axis (Bullet's hinge turns about z of its frames).
  const Vector3 a = axis.Normalized();
  if (a.SqrMagnitude() == 0) return {};
  const Vector3 z = Vector3::Forward();
  const float dot = Vector3::Dot(z, a);
  // Nearly opposite vectors have a cross product close to zero, which gives no usable axis, so a
  // half turn about x is used.
  if (dot < -0.9999f) return Quaternion::AngleAxis(180, Vector3::Right());
  const Vector3 c = Vector3::Cross(z, a);
  // Cross product and 1 + dot, normalized, make the shortest rotation from z to a. For the axis
  // (1, 0, 0) that is (0, 1, 0, 1) before normalizing, or 90 degrees about y.
  return Quaternion{c.x, c.y, c.z, 1 + dot}.Normalized();
}

void HingeJoint::CreateConstraint(JointRecord& r) {
  btRigidBody& own = *r.own->body;
  btRigidBody& other = r.connected ? *r.connected->body : btTypedConstraint::getFixedBody();
  r.constraint = std::make_unique<btHingeConstraint>(own, other, r.frameOwn, r.frameConnected, false);
}

// Limits and spring are read from the fields on each call, so changing them needs no new
// constraint.
void HingeJoint::BeforeStep(JointRecord& r, float /*dt*/) {
  btHingeConstraint* h = HingeOf(&r);
  if (!h) return;
  // A lower limit above the upper one leaves the hinge free.
  if (useLimits)
    h->setLimit(limits.min * kDegToRad, limits.max * kDegToRad);
  else
    h->setLimit(1, -1);
  if (!useSpring || (spring.spring == 0 && spring.damper == 0)) return;
  btRigidBody& own = h->getRigidBodyA();
  btRigidBody& other = h->getRigidBodyB();
  const btVector3 axisWorld = own.getCenterOfMassTransform().getBasis() * r.frameOwn.getBasis().getColumn(2);
  const float angle = h->getHingeAngle();
  const float speed = (own.getAngularVelocity() - other.getAngularVelocity()).dot(axisWorld);
  // Wrapping makes the spring take the short way round: a target of 170 degrees at an angle of
  // -170 differs by 340, which becomes -20.
  const float torque = spring.spring * WrapPi(spring.targetPosition * kDegToRad - angle) - spring.damper * speed;
  own.applyTorque(axisWorld * torque);
  // Bullet doesn't wake a sleeping body when torque is applied, so it is activated explicitly.
  own.activate();
  // A connected body gets the opposite torque; a hinge fixed to the world has no second body to
  // push.
  if (r.connected) {
    other.applyTorque(-axisWorld * torque);
    other.activate();
  }
}

float HingeJoint::Angle() const {
  btHingeConstraint* h = HingeOf(record_);
  return h ? h->getHingeAngle() * kRadToDeg : 0.0f;
}

}  // namespace fl
