#include "platform/physics/Joint.h"

#include "platform/core/Runtime.h"
#include "platform/physics/BulletScene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace fl {

void Joint::Describe(ClassBuilder<Joint>& c) {
  c.Field("connectedBody", &Joint::connectedBody)
      .Field("anchor", &Joint::anchor)
      .Field("breakForce", &Joint::breakForce);
}

Joint::~Joint() {
  if (record_) record_->scene->RemoveJoint(*this);
}

RigidBody* Joint::Body() const { return Object().FindComponent<RigidBody>(); }

bool Joint::InWorld() const {
  if (!record_) return false;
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
