#include "platform/physics/BalancedCompound.h"

#include <cstddef>
#include <new>

namespace fl {

namespace {

// Bullet's tree frees its nodes with btAlignedFree: they are made the way it makes them.
btDbvtNode* NewNode(btDbvtNode* parent) {
  auto* node = new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode();
  node->parent = parent;
  node->childs[0] = nullptr;
  node->childs[1] = nullptr;
  return node;
}

// The leaves [from, to) under one node, halved at each level, so a walk of the tree meets them in
// their order: the order the top-down build takes them in.
btDbvtNode* Join(btDbvtNode* const* leaves, int from, int to, btDbvtNode* parent) {
  if (to - from == 1) {
    leaves[from]->parent = parent;
    return leaves[from];
  }
  btDbvtNode* node = NewNode(parent);
  const int mid = from + (to - from) / 2;
  node->childs[0] = Join(leaves, from, mid, node);
  node->childs[1] = Join(leaves, mid, to, node);
  Merge(node->childs[0]->volume, node->childs[1]->volume, node->volume);
  return node;
}

}  // namespace

BalancedCompound::BalancedCompound(const std::vector<ShapePart>& parts, int bottomUpParts)
    : btCompoundShape(false, static_cast<int>(parts.size())) {
  for (const ShapePart& p : parts) addChildShape(p.local, p.shape.get());
  const int count = m_children.size();
  if (count == 0) return;
  m_dynamicAabbTree = new (btAlignedAlloc(sizeof(btDbvt), 16)) btDbvt();
  std::vector<btDbvtNode*> leaves(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    btCompoundShapeChild& child = m_children[i];
    btVector3 lo, hi;
    child.m_childShape->getAabb(child.m_transform, lo, hi);
    btDbvtNode* leaf = NewNode(nullptr);
    leaf->volume = btDbvtVolume::FromMM(lo, hi);
    leaf->data = reinterpret_cast<void*>(static_cast<std::size_t>(i));  // as btCompoundShape files it
    child.m_node = leaf;
    leaves[static_cast<std::size_t>(i)] = leaf;
  }
  m_dynamicAabbTree->m_root = Join(leaves.data(), 0, count, nullptr);
  m_dynamicAabbTree->m_leaves = count;
  m_dynamicAabbTree->optimizeTopDown(bottomUpParts);
}

}  // namespace fl
