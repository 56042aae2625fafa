#pragma once
// A joint's way into the physics world: joining and leaving, making its Bullet constraint, and
// the few settings and readings the hinge and the drive need before each step. A handle on a
// joint whose constraint is not in the world reads as none and sets nothing.

#include "platform/core/Math.h"

namespace fl {

class Joint;
class PhysicsWorld;
struct JointRecord;

class JointHandle {
 public:
  explicit JointHandle(JointRecord* record) : r_(record) {}

  static void Join(PhysicsWorld& world, Joint& j);
  void Leave(Joint& j) const;
  // The constraint is in the world once the world is up to date.
  bool InWorld() const;
  // The constraint is made (no update of the world first).
  bool HasConstraint() const;

  // Makes the constraint between the bodies of the record (their frames already set).
  void MakeHinge() const;
  void MakeDrive() const;

  // --- Hinge -----------------------------------------------------------------------------------
  // A lower limit above the upper one leaves the hinge free (radians).
  void SetHingeLimit(float low, float high) const;
  void StopHingeMotor() const;
  // Runs the motor toward `speed` (radians per second) with at most `maxImpulse` per step and
  // wakes both bodies.
  void RunHingeMotor(float speed, float maxImpulse) const;
  // The hinge angle in radians.
  bool HingeAngle(float& radians) const;
  // How fast this body turns relative to the connected one about the hinge axis.
  float HingeSpeed() const;

  // --- Drive -----------------------------------------------------------------------------------
  // Where this body's anchor is, in the connected body's frame, measured now.
  bool DriveOffset(Vector3& out) const;
  // A linear spring of axis 0 to 2 (stiffness as given) and a turning spring of axis 3 to 5.
  void SetDriveSpring(int axis, float stiffness, float damping, float equilibrium) const;
  void SetDriveTurnSpring(int axis, bool on, float stiffness, float damping) const;
  void WakeBodies() const;

 private:
  JointRecord* r_;
};

}  // namespace fl
