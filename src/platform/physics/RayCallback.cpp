#include "platform/physics/RayCallback.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace fl {

bool RayCallback::needsCollision(btBroadphaseProxy* proxy) const {
  const Actor* a = ActorOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  if (!a || a->kind == ActorKind::Trigger || (skip_ && a->rayStamp == skip_)) return false;
  // A hit counts only on a collider of a layer in the mask that does not hold the ray's start:
  // an actor without one (the rider's own bike under a ray cast from it, the wheel a ground
  // probe starts in) is skipped before its shapes are tested at all.
  for (const ColliderRecord* c : a->colliders)
    if (c && ((mask_ >> c->component->Object().Layer()) & 1) && !c->component->ContainsPoint(origin_))
      return true;
  return false;
}

btScalar RayCallback::addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) {
  const Actor* a = ActorOf(r.m_collisionObject);
  // Compound children report their index as the "triangle" of the hit.
  ColliderRecord* c =
      a ? a->ColliderAt(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1) : nullptr;
  if (!c || !((mask_ >> c->component->Object().Layer()) & 1) || c->component->ContainsPoint(origin_))
    return m_closestHitFraction;
  m_closestHitFraction = r.m_hitFraction;
  m_collisionObject = r.m_collisionObject;
  hit_ = c;
  normal_ = normalInWorldSpace ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
  return r.m_hitFraction;
}

}  // namespace fl
