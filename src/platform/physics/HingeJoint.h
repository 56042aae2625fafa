#pragma once
// A hinge: the two bodies keep the anchor point together and turn only about `axis` (local
// to the joint's object). The angle is the turn of this body relative to the connected body
// about the axis, right-handed, in degrees, zero in the rest pose. Limits and the spring's
// target use that angle.

#include "platform/physics/Joint.h"

namespace fl {

class HingeJoint final : public Joint {
  FL_COMPONENT(HingeJoint)

 public:
  static void Describe(ClassBuilder<HingeJoint>& c);

  Vector3 axis{0, 0, 1};
  bool useLimits = false;
  JointLimits limits;
  bool useSpring = false;
  JointSpring spring;

  // The current angle in degrees (0 while not in the world).
  float Angle() const;

 private:
  void CreateConstraint(JointRecord& record) override;
  void BeforeStep(JointRecord& record, float dt) override;
  Quaternion LocalFrame() const override;
};

}  // namespace fl
