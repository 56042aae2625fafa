/*
 * Carries poses both ways between scene transforms and Bullet, using version numbers to notice
 * moves. PushMovedObjects sends changed transforms in; WriteBackPoses brings simulated ones out
 * and records the resulting versions, so they are not taken for new moves.
 */
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletScene.h"
#include "platform/physics/RigidBody.h"

namespace fl {

// --- Poses between the scene and Bullet ----------------------------------------------------

void BulletScene::PushMovedObjects(bool forStep) {
  for (auto& b : bodies_) {
    btRigidBody* body = b->body.get();
    if (!body) continue;
    const Transform& t = b->component->GetTransform();
    const std::uint64_t v = t.Version();
    if (v != b->version) {
      b->version = v;
      const btTransform pose = ComPose(*b);
      body->setWorldTransform(pose);
      body->setInterpolationWorldTransform(pose);
      body->activate(true);
      world_->updateSingleAabb(body);
    }
    // Only a step uses up the move; a ray cast's push leaves steppedPose alone. A move of 0.1 in a
    // 0.02 s step gives speed 5, and no move gives zero.
    if (forStep && b->kinematic) {
      // Bodies it pushes see the speed of the move.
      btVector3 lin, ang;
      btTransformUtil::calculateVelocity(b->steppedPose, body->getWorldTransform(), dt_, lin, ang);
      body->setLinearVelocity(lin);
      body->setAngularVelocity(ang);
      b->steppedPose = body->getWorldTransform();
    }
  }
  for (auto& c : colliders_) {
    // Solid colliders on a body have no object of their own and move with its compound.
    if (!c->ownObject) continue;
    const Transform& t = c->component->GetTransform();
    const std::uint64_t v = t.Version();
    if (v == c->version) continue;
    c->version = v;
    c->ownObject->setWorldTransform(ObjectPose(t));
    world_->updateSingleAabb(c->ownObject.get());
  }
  pushedMoves_ = rt_.TransformMoves();
}

void BulletScene::WriteBackPoses() {
  const btTransform identity = btTransform::getIdentity();
  for (BodyRecord* b : byDepth_) {
    if (!b->body || b->kinematic) continue;
    // Undoes the centre of mass shift. Parents must come before children in byDepth_, or a
    // parent's later write would carry an already placed child along.
    btTransform pose = b->body->getWorldTransform() * btTransform(identity.getRotation(), -ToBt(b->com));
    b->component->GetTransform().SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
  }
  // Only after every write: a parent's write changes its children's versions too.
  for (BodyRecord* b : byDepth_) b->version = b->component->GetTransform().Version();
}

}  // namespace fl
