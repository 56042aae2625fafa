#pragma once
// Which colliders may meet: the 32 × 32 layer matrix and the pairs of colliders that ignore
// each other. Private to the physics layer; the world asks it for every broadphase pair, for
// every trigger contact and for every collider pair inside two compound bodies.

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <utility>

namespace fl {

struct Actor;
struct ColliderRecord;

class CollisionRules {
 public:
  bool LayerIgnored(int a, int b) const { return (layerIgnore_[Index(a)] >> Index(b)) & 1u; }
  // True when the rule changed.
  bool SetLayerIgnored(int a, int b, bool ignore);
  bool PairIgnored(std::uint64_t a, std::uint64_t b) const { return pairs_.count(std::minmax(a, b)) > 0; }
  bool SetPairIgnored(std::uint64_t a, std::uint64_t b, bool ignore);
  // Drops the pairs of a collider that is gone for good.
  void Forget(std::uint64_t collider);

  bool Ignored(const ColliderRecord& a, const ColliderRecord& b) const;
  // Whether two collision objects may touch at all: never two parts of one body (or a body
  // and its own trigger), never two static or kinematic things unless a trigger is involved,
  // and otherwise when any collider of one may meet any collider of the other.
  bool ShouldCollide(const Actor& a, const Actor& b) const;

 private:
  static std::size_t Index(int layer) { return static_cast<std::size_t>(layer) & 31u; }
  std::array<std::uint32_t, 32> layerIgnore_{};
  std::set<std::pair<std::uint64_t, std::uint64_t>> pairs_;
};

}  // namespace fl
