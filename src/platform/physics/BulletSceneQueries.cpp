#include <algorithm>
#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BulletScene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/GroundStrip.h"
#include "platform/physics/RayCallback.h"
#include "platform/physics/RigidBody.h"

namespace fl {

// --- Ray casts -------------------------------------------------------------------------------

bool BulletScene::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                          RaycastHit* out, bool catchUp) {
  const Vector3 dir = direction.Normalized();
  if (dir.SqrMagnitude() == 0 || !(maxDistance > 0)) return false;
  const float length = std::isfinite(maxDistance) ? maxDistance : 1e6f;
  if (catchUp) {
    Sync();
    // Between two rays of a frame nothing has usually moved: Bullet has every pose already.
    if (pushedMoves_ != rt_.TransformMoves()) PushMovedObjects(false);
  }
  // Ground strips are tested here, exactly in their own plane, when the ray runs in it (the
  // game's rays all do); Bullet's general convex cast of the ray against each of their slabs was
  // most of a ray's cost. Everything else, and a strip the ray crosses at a slant, goes to Bullet.
  ColliderRecord* stripHit = nullptr;
  float stripDistance = length;
  Vector3 stripNormal;
  const std::uint64_t stamp = ++rayCount_;
  for (const PlacedStrip& placed : groundStrips_) {
    if (!exactGroundRays_) break;
    ColliderRecord* c = placed.record;
    if (!((layerMask >> c->component->Object().Layer()) & 1)) continue;
    const auto& strip = static_cast<const GroundStrip&>(*c->component);
    const btTransform& pose = c->ownObject->getWorldTransform();
    const btVector3 o = pose.invXform(ToBt(origin));
    const btVector3 d = pose.getBasis().transpose() * ToBt(dir);
    const float halfDepth = std::fabs(strip.depth * c->builtScale.z) * 0.5f;
    if (std::fabs(d.z()) > 1e-6f || !(std::fabs(o.z()) < halfDepth)) continue;
    c->ownActor->rayStamp = stamp;  // Bullet's cast leaves it out
    const float planar = std::hypot(d.x(), d.y());
    const Vector2 d2{d.x() / planar, d.y() / planar};
    float distance;
    Vector2 normal;
    if (!placed.slabs.Raycast({o.x(), o.y()}, d2, stripDistance, distance, normal)) continue;
    if (placed.slabs.Contains({o.x(), o.y()})) continue;  // as for any collider holding the origin
    stripHit = c;
    stripDistance = distance;
    stripNormal = FromBt(pose.getBasis() * btVector3(normal.x, normal.y, 0));
  }
  // The rest only matters up to the strip's hit.
  const float rest = stripHit ? stripDistance : length;
  RayCallback cb(origin, layerMask, stamp);
  if (rest > 0) world_->rayTest(ToBt(origin), ToBt(origin + dir * rest), cb);
  if (stripHit && (!cb.Hit() || cb.m_closestHitFraction >= 1)) {
    if (out) {
      out->point = origin + dir * stripDistance;
      out->normal = stripNormal;
      out->distance = stripDistance;
      out->collider = Ref<Collider>(stripHit->component);
      out->rigidbody = Ref<RigidBody>(stripHit->body ? stripHit->body->component : nullptr);
      out->object = Ref<SceneObject>(&stripHit->component->Object());
    }
    return true;
  }
  if (!cb.Hit()) return false;
  if (out) {
    const float distance = cb.m_closestHitFraction * rest;
    ColliderRecord* hit = cb.Hit();
    out->point = origin + dir * distance;
    out->normal = cb.Normal();
    out->distance = distance;
    out->collider = Ref<Collider>(hit->component);
    out->rigidbody = Ref<RigidBody>(hit->body ? hit->body->component : nullptr);
    out->object = Ref<SceneObject>(&hit->component->Object());
  }
  return true;
}

// --- Trigger overlaps ------------------------------------------------------------------------

namespace {

bool HasTrigger(const btCollisionObject* a, const btCollisionObject* b) {
  const Actor* x = ActorOf(a);
  const Actor* y = ActorOf(b);
  return (x && x->kind == ActorKind::Trigger) || (y && y->kind == ActorKind::Trigger);
}

}  // namespace

btPersistentManifold* BulletScene::Dispatcher::getNewManifold(const btCollisionObject* b0,
                                                              const btCollisionObject* b1) {
  btPersistentManifold* m = btCollisionDispatcher::getNewManifold(b0, b1);
  if (HasTrigger(b0, b1)) triggerManifolds_.push_back(m);
  return m;
}

void BulletScene::Dispatcher::releaseManifold(btPersistentManifold* manifold) {
  // By the pointer alone: the actors of its objects may be gone by the time it is let go.
  if (!triggerManifolds_.empty()) std::erase(triggerManifolds_, manifold);
  btCollisionDispatcher::releaseManifold(manifold);
}

void BulletScene::CollectTriggerPairs() {
  // The pairs found go into a map by collider ids, so the manifolds' order does not matter.
  decltype(overlaps_) now;
  for (const btPersistentManifold* m : dispatcher_->TriggerManifolds()) {
    // Triggers never sleep: a pair of sleeping objects holds none.
    if (!m->getBody0()->isActive() && !m->getBody1()->isActive()) continue;
    const Actor* a = ActorOf(m->getBody0());
    const Actor* b = ActorOf(m->getBody1());
    if (!a || !b || (a->kind != ActorKind::Trigger && b->kind != ActorKind::Trigger)) continue;
    for (int p = 0; p < m->getNumContacts(); ++p) {
      const btManifoldPoint& pt = m->getContactPoint(p);
      if (pt.getDistance() > 0) continue;
      ColliderRecord* ca = a->ColliderAt(pt.m_index0);
      ColliderRecord* cb = b->ColliderAt(pt.m_index1);
      if (!ca || !cb || ca == cb || rules_.Ignored(*ca, *cb)) continue;
      if (ca->id > cb->id) std::swap(ca, cb);
      now.emplace(std::make_pair(ca->id, cb->id),
                  std::make_pair(Ref<Collider>(ca->component), Ref<Collider>(cb->component)));
    }
  }
  for (const auto& [key, pair] : now)
    if (!overlaps_.count(key)) enters_.push_back(pair);
  overlaps_ = std::move(now);
}

}  // namespace fl
