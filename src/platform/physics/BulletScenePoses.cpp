#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletScene.h"
#include "platform/physics/RigidBody.h"

namespace fl {

// --- Poses between the scene and Bullet ----------------------------------------------------

void BulletScene::PushMovedObjects(bool forStep) {
  // No transform changed since the last push: every version still matches.
  const bool anyMoved = pushedMoves_ != rt_.TransformMoves();
  // Nor a kinematic body to give the speed of its move: no body needs a look.
  const bool lookAtBodies = anyMoved || (forStep && kinematicBodies_ > 0);
  for (auto& b : bodies_) {
    if (!lookAtBodies) break;
    btRigidBody* body = b->body.get();
    if (!body) continue;
    const Transform& t = *b->transform;
    const std::uint64_t v = anyMoved ? t.Version() : b->version;
    if (v != b->version) {
      b->version = v;
      const btTransform pose = ComPose(*b);
      body->setWorldTransform(pose);
      body->setInterpolationWorldTransform(pose);
      body->activate(true);
      world_->updateSingleAabb(body);
      // Put there by hand: drawn from there on, not swept from where it was.
      b->lastPosition = b->previousPosition = t.Position();
      b->lastRotation = b->previousRotation = t.Rotation();
      b->drawnStill = false;
    }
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
    if (!anyMoved) break;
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

void BulletScene::WriteBackPoses(const std::function<void(BodyRecord&)>& afterStep) {
  const btTransform identity = btTransform::getIdentity();
  movers_.clear();
  versioned_.clear();
  for (BodyRecord* b : byDepth_) {
    if (!b->body || b->kinematic) {
      versioned_.push_back(b);
      continue;
    }
    b->resting = Resting(*b);
    if (!b->resting) afterStep(*b);
    // Asleep all step: its object is where it was written last (a parent body's write would
    // move it, so those are written whatever they did). Once its two drawn poses are the same
    // there is nothing more to carry over while it sleeps.
    if (b->resting && !b->underBody) {
      if (!b->drawnStill) {
        b->previousPosition = b->lastPosition;
        b->previousRotation = b->lastRotation;
        b->drawnStill = true;
      }
      continue;
    }
    b->drawnStill = false;
    versioned_.push_back(b);
    b->previousPosition = b->lastPosition;
    b->previousRotation = b->lastRotation;
    btTransform pose = b->body->getWorldTransform() * btTransform(identity.getRotation(), -ToBt(b->com));
    b->lastPosition = FromBt(pose.getOrigin());
    b->lastRotation = FromBt(pose.getRotation());
    b->transform->SetPositionAndRotation(b->lastPosition, b->lastRotation);
    if (b->lastPosition != b->previousPosition || b->lastRotation != b->previousRotation)
      movers_.push_back(b);
  }
  // Only after every write: a parent's write changes its children's versions too.
  for (BodyRecord* b : versioned_) b->version = b->transform->Version();
}

void BulletScene::SetDrawnPoses(float fraction) {
  for (BodyRecord* b : movers_) {
    Transform& t = *b->transform;
    if (t.Version() != b->version) {
      // Put somewhere by hand since the step: drawn there, not swept from where it was.
      t.SetDrawnPose(t.Position(), t.Rotation());
      continue;
    }
    t.SetDrawnPose(Vector3::Lerp(b->previousPosition, b->lastPosition, fraction),
                   Quaternion::Slerp(b->previousRotation, b->lastRotation, fraction));
  }
}

}  // namespace fl
