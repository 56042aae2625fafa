#pragma once
// The base of the joints. A joint ties the RigidBody on its own object to `connectedBody`
// (or, when that is not set, to the world). The pose of both bodies when the joint is first
// made is its rest pose; the joint keeps it when it leaves the world and comes back.
//
// A joint whose connected body has been destroyed is out of the world for good; it never
// falls back to holding its body to the world.

#include "platform/core/ClassBuilder.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"

namespace fl {

class RigidBody;
struct JointRecord;

class Joint : public Component {
 public:
  static constexpr const char* kTypeName = "Joint";
  static void Describe(ClassBuilder<Joint>& c);
  ~Joint() override;

  Ref<RigidBody> connectedBody;  // none: held to the world
  Vector3 anchor;                // in the object's local frame
  // The joint breaks (and is destroyed) when it has to hold more than this, in newtons.
  float breakForce = kInfinity;

  // The body on the joint's own object.
  RigidBody* Body() const;
  // The constraint is in the world now.
  bool InWorld() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The rest pose, found the first time the constraint is made: the anchor in the world, and
  // the world frame of the joint (origin at the anchor, axes those of the connected body or
  // of the world).
  bool hasRest_ = false;
  Vector3 restAnchorOnConnected_;    // anchor in the connected body's object frame (or world)
  Quaternion restFrameOnConnected_;  // joint axes in the connected body's object frame (or world)
  Quaternion restFrameOnOwn_;        // joint axes in the own object's frame
  JointRecord* record_ = nullptr;    // set while the joint is in a world

 private:
  friend class BulletScene;
  // Makes the Bullet constraint (in record.constraint) between the bodies of the record.
  virtual void CreateConstraint(JointRecord& record) = 0;
  // Before every physics step while the constraint is in the world (springs, targets).
  virtual void BeforeStep(JointRecord& /*record*/, float /*dt*/) {}
  // The joint's axes in its own object's frame (the hinge axis is z of this frame).
  virtual Quaternion LocalFrame() const { return {}; }
  // The joint's axes are those of the connected body (or the world) rather than LocalFrame.
  virtual bool AxesFromConnected() const { return false; }
};

}  // namespace fl
