#include "platform/physics/HingeJoint.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/JointHandle.h"

namespace fl {

namespace {
// The motor's target speed is measured the way the hinge angle is (checked by the spring tests;
// flip this if a Bullet upgrade turns it round).
constexpr float kMotorSign = 1.0f;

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
  if (dot < -0.9999f) return Quaternion::AngleAxis(180, Vector3::Right());
  const Vector3 c = Vector3::Cross(z, a);
  return Quaternion{c.x, c.y, c.z, 1 + dot}.Normalized();
}

void HingeJoint::CreateConstraint(JointRecord& r) { JointHandle(&r).MakeHinge(); }

void HingeJoint::BeforeStep(JointRecord& r, float dt) {
  const JointHandle h(&r);
  if (!h.HasConstraint()) return;
  // A lower limit above the upper one leaves the hinge free.
  if (useLimits)
    h.SetHingeLimit(limits.min * kDegToRad, limits.max * kDegToRad);
  else
    h.SetHingeLimit(1, -1);
  if (!useSpring || (spring.spring == 0 && spring.damper == 0)) {
    h.StopHingeMotor();
    return;
  }
  // The spring works through the hinge's motor, which the solver treats implicitly: a stiff
  // spring on a light part (a swingarm, a fork link) stays steady at the fixed step where an
  // explicit torque would overshoot and blow up. The motor asks for the turning speed at which
  // spring and damper balance, and may use no more than the torque they would exert.
  float angle = 0;
  h.HingeAngle(angle);
  const float error = WrapPi(angle - spring.targetPosition * kDegToRad);
  const float speed = h.HingeSpeed();
  const float k = std::max(0.0f, spring.spring), c = std::max(0.0f, spring.damper);
  const float wanted = -k * error / std::max(1e-6f, c + k * dt);
  const float maxTorque = k * std::fabs(error) + c * std::fabs(speed - wanted) + 1e-3f;
  h.RunHingeMotor(kMotorSign * wanted, maxTorque * dt);
}

float HingeJoint::Angle() const {
  float angle = 0;
  return JointHandle(record_).HingeAngle(angle) ? angle * kRadToDeg : 0.0f;
}

}  // namespace fl
