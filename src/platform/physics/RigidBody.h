#pragma once
// A simulated body. Its shape is made of the colliders on its own object and on child objects
// that have no body of their own. The designer fields are read again before every physics
// step, so a script may change them at any time (mass, drag, constraints...).
//
// The body's pose is its object's pose: after each step the world writes it back; a script
// that moves the object (a respawn, a prop reset) teleports the body at the next step.

#include <cstdint>

#include "platform/core/ClassBuilder.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"

namespace fl {

class PhysicsWorld;
struct BodyRecord;

class RigidBody final : public Component {
  FL_COMPONENT(RigidBody)

 public:
  static void Describe(ClassBuilder<RigidBody>& c);
  ~RigidBody() override;

  // --- Designer fields ---------------------------------------------------------------------
  float mass = 1;             // kilograms
  float drag = 0;             // linear damping per second
  float angularDrag = 0.05f;  // angular damping per second
  bool useGravity = true;
  bool isKinematic = false;      // moved only by its object's transform
  float maxAngularVelocity = 7;  // radians per second
  CollisionDetection collisionDetection = CollisionDetection::Discrete;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  // The centre of mass in the object's local frame; found from the colliders' volumes unless
  // customCenterOfMass is set.
  bool customCenterOfMass = false;
  Vector3 centerOfMass;

  // --- Run-time operations ------------------------------------------------------------------
  Vector3 Velocity() const;
  // The velocity as the last physics step left it, without first bringing the world up to
  // date with the scene (as Velocity does): for onlookers such as the camera, whose reads must
  // not change the ride (see PhysicsWorld::RaycastAsStepped).
  Vector3 VelocityAsStepped() const;
  void SetVelocity(const Vector3& v);
  Vector3 AngularVelocity() const;  // radians per second, world axes
  // The same as the last physics step left it (see VelocityAsStepped).
  Vector3 AngularVelocityAsStepped() const;
  void SetAngularVelocity(const Vector3& w);

  void SetConstraints(RigidbodyConstraints c) { constraints = c; }
  RigidbodyConstraints Constraints() const { return constraints; }
  // Holds the body's rotation still whatever torques and contacts do (a braked wheel); it
  // keeps moving along its free axes. Independent of the designer's constraints.
  void SetRotationLocked(bool locked);
  bool RotationLocked() const { return rotationLocked_; }

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

  Vector3 Position() const;
  Quaternion Rotation() const;
  Vector3 Up() const { return Rotation() * Vector3::Up(); }
  Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
  Vector3 Right() const { return Rotation() * Vector3::Right(); }
  // The world centre of mass.
  Vector3 WorldCenterOfMass() const;
  // The diagonal of the inertia tensor about the centre of mass, in the body's axes.
  Vector3 InertiaTensor() const;
  // Moves the body (and its object) to a pose; its velocities are kept.
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;
  // In the physics world (enabled, active, and the world exists).
  bool InWorld() const { return record_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class BulletScene;

  BodyRecord* record_ = nullptr;
  bool rotationLocked_ = false;
  Vector3 pendingVelocity_;
  Vector3 pendingAngularVelocity_;
  bool velocityPending_ = false;
};

}  // namespace fl
