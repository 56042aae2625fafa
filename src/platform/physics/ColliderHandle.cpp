/*
 * Passes a collider's requests to the physics scene: joining and forgetting go through the world,
 * the rest through the scene held in the collider's record.
 */
#include "platform/physics/ColliderHandle.h"

#include "platform/physics/BulletScene.h"
#include "platform/physics/PhysicsWorld.h"

namespace fl {

void ColliderHandle::Join(PhysicsWorld& world, Collider& c) { world.Scene().AddCollider(c); }

void ColliderHandle::Leave(Collider& c) const {
  if (r_) r_->scene->RemoveCollider(c);
}

void ColliderHandle::Forget(PhysicsWorld& world, const Collider& c) { world.Scene().ForgetCollider(c); }

void ColliderHandle::MarkDirty(Collider& c) const {
  if (r_) r_->scene->MarkDirty(c);
}

RigidBody* ColliderHandle::AttachedBody() const {
  if (!r_) return nullptr;
  // Syncing first means the body is read from an up-to-date record.
  r_->scene->Sync();
  return r_->body ? r_->body->component : nullptr;
}

}  // namespace fl
