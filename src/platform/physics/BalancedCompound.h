#pragma once
// A compound shape of many parts whose bounds tree is built once, from all of them together.
//
// Bullet's compound puts every part into its tree as it is added. A ground strip's slabs come in
// order along the ground, and each new one walks down the chain of the ones before it, so a
// strip of n slabs cost n squared (a long strip took a second to place) and left a tree that is
// nearly a list. Here the parts are added without a tree, and the tree is made from all of them
// in one go by Bullet's own top-down build: O(n log n). It is the tree the one-by-one insertion
// gave once rebuilt top down, so contacts meet the slabs in the same order as before.

#include <vector>

#include "platform/physics/BulletRecords.h"

namespace fl {

class BalancedCompound final : public btCompoundShape {
 public:
  // Groups of at most bottomUpParts parts are joined bottom up, larger ones split top down.
  BalancedCompound(const std::vector<ShapePart>& parts, int bottomUpParts);
};

}  // namespace fl
