/*
 * Builds Bullet constraints from joint components and takes them down again when a body at either
 * end changes. BuildJoint needs both bodies built and up to date; otherwise it returns with the
 * joint unbuilt, neither dead nor logged. The rest pose is stored on the component, so it survives
 * a teardown and the joint returns with its original zero position.
 */
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletScene.h"
#include "platform/physics/Joint.h"
#include "platform/physics/RigidBody.h"

namespace fl {

// --- Joints ----------------------------------------------------------------------------------

void BulletScene::DropConstraint(JointRecord& j) {
  // The world lets go of the constraint before it is freed. Clearing both ends keeps DropJointsOf
  // from matching this joint again.
  if (j.constraint) {
    world_->removeConstraint(j.constraint.get());
    j.constraint.reset();
    dirty_ = true;
  }
  j.own = nullptr;
  j.connected = nullptr;
}

void BulletScene::DropJointsOf(BodyRecord& b) {
  for (auto& j : joints_)
    if (j->own == &b || j->connected == &b) DropConstraint(*j);
}

void BulletScene::BuildJoint(JointRecord& j) {
  Joint& jc = *j.component;
  RigidBody* ownRb = jc.Body();
  BodyRecord* own = ownRb ? ownRb->record_ : nullptr;
  if (!own || !own->body || own->shapeDirty) return;
  BodyRecord* conn = nullptr;
  // Without a connected body the joint holds to the world. One that was set and is now gone marks
  // the joint dead instead, so it does not turn into a joint to the world.
  if (jc.connectedBody.Block()) {
    RigidBody* c = jc.connectedBody.Get();
    if (!c || c->IsBeingDestroyed() || c->Object().IsBeingDestroyed()) {
      j.dead = true;
      rt_.Log().Info("joint on \"" + jc.Object().Path() + "\" lost its connected body and left the world");
      return;
    }
    conn = c->record_;
    if (!conn || !conn->body || conn->shapeDirty) return;
    if (conn == own) {
      j.dead = true;
      rt_.Log().Warning("joint on \"" + jc.Object().Path() + "\" is connected to its own body");
      return;
    }
  }

  const Transform& ot = ownRb->GetTransform();
  const btVector3 anchor = ToBt(Vector3::Scale(jc.anchor, ot.LossyScale()));
  const btTransform ownPose = ObjectPose(ot);
  const btTransform connPose =
      conn ? ObjectPose(conn->component->GetTransform()) : btTransform::getIdentity();
  // Measured once, from the poses at the first build. Measuring again on a rebuild would make a
  // bent joint's current pose its new rest pose.
  if (!jc.hasRest_) {
    btTransform frame = ownPose * btTransform(ToBt(jc.LocalFrame()), anchor);
    if (jc.AxesFromConnected()) frame.setBasis(connPose.getBasis());
    const btTransform onConn = connPose.inverse() * frame;
    jc.restAnchorOnConnected_ = FromBt(onConn.getOrigin());
    jc.restFrameOnConnected_ = FromBt(onConn.getRotation());
    jc.restFrameOnOwn_ = FromBt((ownPose.inverse() * frame).getRotation());
    jc.hasRest_ = true;
  }
  const btTransform frameOwn(ToBt(jc.restFrameOnOwn_), anchor);
  const btTransform frameConn(ToBt(jc.restFrameOnConnected_), ToBt(jc.restAnchorOnConnected_));
  // Bullet measures frames from the centre of mass: an anchor at (0, 1, 0) with the centre at (0,
  // 0.4, 0) becomes (0, 0.6, 0). The world end has no such shift.
  j.frameOwn = btTransform(btQuaternion::getIdentity(), -ToBt(own->com)) * frameOwn;
  j.frameConnected =
      conn ? btTransform(btQuaternion::getIdentity(), -ToBt(conn->com)) * frameConn : frameConn;
  j.own = own;
  j.connected = conn;
  jc.CreateConstraint(j);
  if (!j.constraint) return;
  // Bullet compares impulses, so the force is multiplied by the step: 500 over 0.02 s gives 10.
  j.constraint->setBreakingImpulseThreshold(jc.breakForce * dt_);
  // Jointed parts do not collide with each other (the rider's hand and the handlebar).
  world_->addConstraint(j.constraint.get(), true);
  own->body->activate(true);
  if (conn) conn->body->activate(true);
}

}  // namespace fl
