/*
 * Ties a joint's place in the physics world to its component's life: enabling joins the world if
 * there is one, and disabling or destroying leaves it.
 */
#include "platform/physics/Joint.h"

#include "platform/core/Runtime.h"
#include "platform/physics/JointHandle.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace fl {

void Joint::Describe(ClassBuilder<Joint>& c) {
  c.Field("connectedBody", &Joint::connectedBody)
      .Field("anchor", &Joint::anchor)
      .Field("breakForce", &Joint::breakForce);
}

// Does nothing when record_ is null, as for a joint that never joined.
Joint::~Joint() { JointHandle(record_).Leave(*this); }

RigidBody* Joint::Body() const { return Object().FindComponent<RigidBody>(); }

bool Joint::InWorld() const { return JointHandle(record_).InWorld(); }

void Joint::OnEnable() {
  if (auto* w = Rt().Module<PhysicsWorld>()) JointHandle::Join(*w, *this);
}

void Joint::OnDisable() { JointHandle(record_).Leave(*this); }

}  // namespace fl
