#pragma once
// Private to the physics layer: the Bullet ray callback behind PhysicsWorld::Raycast. It keeps
// the nearest hit on a collider of the layer mask, leaving out triggers and any collider that
// contains the ray's origin (the bike's ground probe starts inside its rear wheel).

#include "platform/physics/BulletScene.h"

namespace fl {

class RayCallback final : public btCollisionWorld::RayResultCallback {
 public:
  // Actors stamped with `skipStamp` were tested by the caller already and are left out.
  RayCallback(const Vector3& origin, int layerMask, std::uint64_t skipStamp = 0)
      : origin_(origin), mask_(layerMask), skip_(skipStamp) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override;

  ColliderRecord* Hit() const { return hit_; }
  Vector3 Normal() const { return FromBt(normal_.normalized()); }

 private:
  Vector3 origin_;
  int mask_;
  std::uint64_t skip_;
  ColliderRecord* hit_ = nullptr;
  btVector3 normal_{0, 1, 0};
};

}  // namespace fl
