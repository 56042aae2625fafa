#pragma once
// A drive joint (the rider's hips): a spring pulls the anchor of this body toward a target
// position given in the connected body's frame, relative to where the anchor sat in the rest
// pose. The game moves the target at run time to lean the rider back and forward.
//
// The pull never exceeds maxForce. The body may turn freely unless angularSpring is above 0,
// which pulls it back toward its rest orientation relative to the connected body.

#include "platform/physics/Joint.h"

namespace fl {

class DriveJoint final : public Joint {
  FL_COMPONENT(DriveJoint)

 public:
  static void Describe(ClassBuilder<DriveJoint>& c);

  Vector3 targetPosition;
  float spring = 1000;  // newtons per metre
  float damper = 50;    // newton-seconds per metre
  float maxForce = kInfinity;
  float angularSpring = 0;  // newton-metres per radian
  float angularDamper = 0;

  void SetTargetPosition(const Vector3& target) { targetPosition = target; }
  Vector3 TargetPosition() const { return targetPosition; }
  // Where the anchor is now, in the same frame as the target (zero while not in the world).
  Vector3 CurrentPosition() const;

 private:
  void CreateConstraint(JointRecord& record) override;
  void BeforeStep(JointRecord& record, float dt) override;
  bool AxesFromConnected() const override { return true; }
};

}  // namespace fl
