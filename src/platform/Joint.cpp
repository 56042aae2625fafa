/*
 * Puts the joint into the physics scene when it is enabled and takes it out when it is disabled or
 * destroyed; a non-null record_ means the scene knows it.
 */
#include "platform/Joint.h"

#include "platform/BulletScene.h"
#include "platform/PhysicsWorld.h"
#include "platform/RigidBody.h"
#include "platform/Runtime.h"

namespace fl {

void Joint::Describe(ClassBuilder<Joint>& c) {
  c.Field("connectedBody", &Joint::connectedBody).Field("anchor", &Joint::anchor).Field("breakForce", &Joint::breakForce);
}

Joint::~Joint() {
  if (record_) record_->scene->RemoveJoint(*this);
}

RigidBody* Joint::Body() const { return Object().FindComponent<RigidBody>(); }

bool Joint::InWorld() const {
  if (!record_) return false;
  // Synced first, because a joint can have a record before its constraint is built.
  record_->scene->Sync();
  return record_->constraint != nullptr;
}

void Joint::OnEnable() {
  if (auto* w = Rt().Module<PhysicsWorld>()) w->Scene().AddJoint(*this);
}

void Joint::OnDisable() {
  if (record_) record_->scene->RemoveJoint(*this);
}

}  // namespace fl
