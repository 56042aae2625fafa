/*
 * Before each physics step, turns the joint's fields into spring settings on its constraint: three
 * linear axes pulled toward targetPosition and three turning axes pulled toward zero. The fields
 * are read afresh every step, so changing them needs no rebuild of the joint.
 */
#include "platform/physics/DriveJoint.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/JointHandle.h"

namespace fl {

void DriveJoint::Describe(ClassBuilder<DriveJoint>& c) {
  c.Base<Joint>()
      .Field("targetPosition", &DriveJoint::targetPosition)
      .Field("spring", &DriveJoint::spring)
      .Field("damper", &DriveJoint::damper)
      .Field("maxForce", &DriveJoint::maxForce)
      .Field("angularSpring", &DriveJoint::angularSpring)
      .Field("angularDamper", &DriveJoint::angularDamper);
}

void DriveJoint::CreateConstraint(JointRecord& r) { JointHandle(&r).MakeDrive(); }

void DriveJoint::BeforeStep(JointRecord& r, float /*dt*/) {
  const JointHandle d(&r);
  Vector3 now;
  if (!d.DriveOffset(now)) return;
  bool moving = false;
  for (int i = 0; i < 3; ++i) {
    const float x = i == 0 ? now.x : (i == 1 ? now.y : now.z);
    float error = (i == 0 ? targetPosition.x : (i == 1 ? targetPosition.y : targetPosition.z)) - x;
    // The spring pulls with stiffness × distance: moving its rest point no further than
    // maxForce / stiffness away caps the pull.
    if (spring > 0 && std::isfinite(maxForce)) {
      // With spring 1000 and maxForce 200 the reach is 0.2, so an error of 0.5 is cut to 0.2. A
      // negative maxForce counts as 0 and gives no pull.
      const float reach = std::max(0.0f, maxForce) / spring;
      error = std::clamp(error, -reach, reach);
    }
    if (std::fabs(error) > 1e-4f) moving = true;
    d.SetDriveSpring(i, std::max(0.0f, spring), std::max(0.0f, damper), x + error);
  }
  const bool turnSpring = angularSpring > 0 || angularDamper > 0;
  for (int i = 3; i < 6; ++i)
    d.SetDriveTurnSpring(i, turnSpring, std::max(0.0f, angularSpring), std::max(0.0f, angularDamper));
  // A sleeping body would not respond to a moved target; once all three errors are within 1e-4,
  // nothing here keeps the bodies awake.
  if (moving) d.WakeBodies();
}

Vector3 DriveJoint::CurrentPosition() const {
  Vector3 now;
  return JointHandle(record_).DriveOffset(now) ? now : Vector3{};
}

}  // namespace fl
