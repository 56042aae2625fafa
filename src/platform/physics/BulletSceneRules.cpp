/*
 * Applies the layer and pair rules to Bullet's broadphase and makes rule changes take effect on
 * objects already in the world. The filter is asked when a pair forms, so after a change the
 * affected objects get new proxies through RefreshProxies.
 */
#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/physics/BulletScene.h"
#include "platform/physics/Collider.h"

namespace fl {

// --- Collision rules -------------------------------------------------------------------------

bool BulletScene::Filter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  // An object without an Actor pairs with nothing.
  const Actor* a = ActorOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
  const Actor* b = ActorOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
  return a && b && rules->ShouldCollide(*a, *b);
}

void BulletScene::RefreshProxies(const std::vector<const Actor*>& actors) {
  std::vector<btCollisionObject*> done;
  for (const Actor* a : actors) {
    // Without a broadphase handle the object is not in the world and has no pairs to renew.
    // Several colliders can share one body, so each object is handled once.
    if (!a || !a->object || !a->object->getBroadphaseHandle()) continue;
    if (std::find(done.begin(), done.end(), a->object) != done.end()) continue;
    done.push_back(a->object);
    // A new proxy finds its pairs again through the filter: pairs that the rules now forbid
    // are gone, pairs they now allow appear at once.
    world_->refreshBroadphaseProxy(a->object);
    a->object->activate(false);  // a sleeping body must notice its new neighbours
  }
}

// A solid collider on a body has no proxy of its own, so the whole body is refreshed.
void BulletScene::RefreshActorsOf(std::uint64_t colliderId) {
  std::vector<const Actor*> actors;
  for (auto& c : colliders_) {
    if (c->id != colliderId || !c->placed) continue;
    if (c->ownActor)
      actors.push_back(c->ownActor.get());
    else if (c->body)
      actors.push_back(&c->body->actor);
  }
  RefreshProxies(actors);
}

void BulletScene::SetLayerIgnored(int a, int b, bool ignore) {
  // A false result ends the call before any proxy is touched.
  if (!rules_.SetLayerIgnored(a, b, ignore)) return;
  std::vector<const Actor*> actors;
  for (auto& c : colliders_) {
    // Compares the layer recorded at placement, not the object's present one.
    if (!c->placed || (c->layer != a && c->layer != b)) continue;
    if (c->ownActor)
      actors.push_back(c->ownActor.get());
    else if (c->body)
      actors.push_back(&c->body->actor);
  }
  RefreshProxies(actors);
}

void BulletScene::SetPairIgnored(const Collider& a, const Collider& b, bool ignore) {
  if (!rules_.SetPairIgnored(a.Id(), b.Id(), ignore)) return;
  RefreshActorsOf(a.Id());
  RefreshActorsOf(b.Id());
}

}  // namespace fl
