#include "platform/physics/CollisionRules.h"

#include <iterator>

#include "platform/physics/BulletScene.h"

namespace fl {

bool CollisionRules::SetLayerIgnored(int a, int b, bool ignore) {
  if (LayerIgnored(a, b) == ignore) return false;
  const std::uint32_t bitA = 1u << Index(a), bitB = 1u << Index(b);
  if (ignore) {
    layerIgnore_[Index(a)] |= bitB;
    layerIgnore_[Index(b)] |= bitA;
  } else {
    layerIgnore_[Index(a)] &= ~bitB;
    layerIgnore_[Index(b)] &= ~bitA;
  }
  return true;
}

bool CollisionRules::SetPairIgnored(std::uint64_t a, std::uint64_t b, bool ignore) {
  auto key = std::minmax(a, b);
  if (ignore == (pairs_.count(key) > 0)) return false;
  if (ignore)
    pairs_.insert(key);
  else
    pairs_.erase(key);
  return true;
}

void CollisionRules::Forget(std::uint64_t collider) {
  std::erase_if(pairs_, [collider](const auto& p) { return p.first == collider || p.second == collider; });
}

bool CollisionRules::Ignored(const ColliderRecord& a, const ColliderRecord& b) const {
  return LayerIgnored(a.layer, b.layer) || PairIgnored(a.id, b.id);
}

bool CollisionRules::ShouldCollide(const Actor& a, const Actor& b) const {
  if (a.body && a.body == b.body) return false;
  if (!a.body && !b.body) return false;
  const bool aTrigger = a.kind == ActorKind::Trigger, bTrigger = b.kind == ActorKind::Trigger;
  const bool aMoves = a.body && !a.body->kinematic, bMoves = b.body && !b.body->kinematic;
  // Kinematic and static things never push each other; only triggers care that they meet.
  if (!aMoves && !bMoves && !aTrigger && !bTrigger) return false;
  // A compound collides as a whole when any of its colliders may meet any of the other's.
  for (const ColliderRecord* ca : a.colliders)
    for (const ColliderRecord* cb : b.colliders)
      if (!Ignored(*ca, *cb)) return true;
  return false;
}

}  // namespace fl
