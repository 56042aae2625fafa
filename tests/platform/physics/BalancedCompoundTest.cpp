#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "PhysicsTestScene.h"
#include "platform/physics/BalancedCompound.h"
#include "platform/physics/GroundStrip.h"

// A ground strip's bounds tree built in one go must be the tree the physics world built before,
// part by part and then rebuilt top down: contacts and rays walk the tree, so any other tree
// could meet the slabs in another order and move the rides. And it must be balanced, so that
// placing a long strip and walking its tree cost log n per slab.

namespace fltest {
namespace {

constexpr int kBottomUpParts = 8;  // as the physics world builds its trees

// The slabs of a strip as the physics world makes them: a hull of eight corners each.
std::vector<fl::ShapePart> SlabParts(EngineTestRuntime& t, const fl::Json& points) {
  fl::SceneObject* o = t.Build(
      {{"name", "Strip"},
       {"layer", "Ground"},
       {"components", {{{"type", "GroundStrip"}, {"points", points}, {"depth", 4}, {"thickness", 1}}}}});
  const auto* strip = o->GetComponent<fl::GroundStrip>();
  std::vector<fl::ShapePart> parts;
  for (std::size_t i = 0; i + 1 < strip->points.size(); ++i) {
    fl::GroundStrip::Slab s;
    if (!strip->SlabAt(i, {1, 1, 1}, s)) continue;
    auto hull = std::make_unique<btConvexHullShape>();
    for (const fl::Vector2& p : {s.top0, s.top1, s.bottom1, s.bottom0})
      for (float z : {-2.f, 2.f}) hull->addPoint(btVector3(p.x, p.y, z), false);
    hull->recalcLocalAabb();
    hull->setMargin(fl::GroundStrip::kMargin);
    parts.push_back({btTransform::getIdentity(), std::move(hull), 1});
  }
  t->Destroy(o);
  return parts;
}

// The way Bullet builds it: one part at a time into the tree, then the tree rebuilt top down.
std::unique_ptr<btCompoundShape> OneByOne(const std::vector<fl::ShapePart>& parts) {
  auto c = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
  for (const fl::ShapePart& p : parts) c->addChildShape(p.local, p.shape.get());
  c->getDynamicAabbTree()->optimizeTopDown(kBottomUpParts);
  return c;
}

// Same shape, same bounds at every node, same part at every leaf.
void ExpectSameTree(const btDbvtNode* a, const btDbvtNode* b, const std::string& path = "root") {
  ASSERT_TRUE(a && b) << path;
  ASSERT_EQ(a->isleaf(), b->isleaf()) << path;
  for (int k = 0; k < 3; ++k) {
    ASSERT_EQ(a->volume.Mins()[k], b->volume.Mins()[k]) << path;
    ASSERT_EQ(a->volume.Maxs()[k], b->volume.Maxs()[k]) << path;
  }
  if (a->isleaf()) {
    ASSERT_EQ(a->dataAsInt, b->dataAsInt) << path;
    return;
  }
  ExpectSameTree(a->childs[0], b->childs[0], path + ".0");
  ExpectSameTree(a->childs[1], b->childs[1], path + ".1");
}

int Depth(const btDbvtNode* n) {
  return n->isleaf() ? 0 : 1 + std::max(Depth(n->childs[0]), Depth(n->childs[1]));
}

// Every part's leaf is where the compound says, holds the part's index, and lies inside each of
// the nodes above it, up to the root.
void ExpectLeavesInPlace(btCompoundShape& c) {
  const btDbvt* tree = c.getDynamicAabbTree();
  ASSERT_EQ(tree->m_leaves, c.getNumChildShapes());
  for (int i = 0; i < c.getNumChildShapes(); ++i) {
    const btDbvtNode* leaf = c.getChildList()[i].m_node;
    ASSERT_TRUE(leaf && leaf->isleaf()) << i;
    ASSERT_EQ(leaf->dataAsInt, i);
    const btDbvtNode* n = leaf;
    while (n->parent) {
      ASSERT_TRUE(n->parent->childs[0] == n || n->parent->childs[1] == n) << i;
      ASSERT_TRUE(n->parent->volume.Contain(leaf->volume)) << i;
      n = n->parent;
    }
    ASSERT_EQ(n, tree->m_root) << i;
  }
}

fl::Json Points(int count, const std::function<fl::Vector2(int)>& at) {
  fl::Json pts = fl::Json::array();
  for (int i = 0; i < count; ++i) {
    const fl::Vector2 p = at(i);
    pts.push_back({p.x, p.y});
  }
  return pts;
}

struct StripCase {
  std::string name;
  fl::Json points;
};

std::vector<StripCase> MadeStrips() {
  return {
      {"one slab", fl::Json::array({{0, 0}, {5, 0}})},
      {"flat", Points(40,
                      [](int i) {
                        return fl::Vector2{i * 2.f, 0};
                      })},
      {"bumps", Points(3000,
                       [](int i) {
                         return fl::Vector2{float(i), 1.5f * std::sin(i / 23.f)};
                       })},
      {"climb", Points(500,
                       [](int i) {
                         return fl::Vector2{i * 0.5f, i * 0.3f};
                       })},
      // Vertical steps (no slab of their own) and an overhang that walks back.
      {"steps", Points(300,
                       [](int i) {
                         return fl::Vector2{float(i / 2 * 3), float((i + 1) / 2 % 5)};
                       })},
      {"overhang", fl::Json::array({{0, 0}, {4, 0}, {6, 2}, {5, 3}, {8, 3}, {8, 0}, {12, 0}})},
  };
}

// The strips of the game's twenty levels, from their templates.
std::vector<StripCase> LevelStrips() {
  std::vector<StripCase> out;
  for (int n = 1; n <= 20; ++n) {
    const std::filesystem::path file = std::filesystem::path(FLIPLINE_SOURCE_DATA_DIR) / "templates" /
                                       ("Level" + std::to_string(n) + ".json");
    std::ifstream in(file);
    const fl::Json level = fl::Json::parse(in, nullptr, false);
    std::function<void(const fl::Json&)> walk = [&](const fl::Json& j) {
      if (j.is_object()) {
        if (j.value("type", "") == "GroundStrip") out.push_back({"level " + std::to_string(n), j["points"]});
        for (const auto& [key, value] : j.items()) walk(value);
      } else if (j.is_array()) {
        for (const auto& value : j) walk(value);
      }
    };
    walk(level);
  }
  return out;
}

TEST(BalancedCompoundTest, LevelStripsGetTheTreeTheyHadBefore) {
  EngineTestRuntime t;
  const std::vector<StripCase> strips = LevelStrips();
  ASSERT_EQ(strips.size(), 20u);
  for (const StripCase& c : strips) {
    SCOPED_TRACE(c.name);
    const std::vector<fl::ShapePart> parts = SlabParts(t, c.points);
    ASSERT_GT(parts.size(), 10u);
    fl::BalancedCompound ours(parts, kBottomUpParts);
    const auto before = OneByOne(parts);
    ExpectSameTree(ours.getDynamicAabbTree()->m_root, before->getDynamicAabbTree()->m_root);
    ExpectLeavesInPlace(ours);
  }
}

TEST(BalancedCompoundTest, MadeStripsAreBalancedAndAsBulletBuildsThem) {
  EngineTestRuntime t;
  for (const StripCase& c : MadeStrips()) {
    SCOPED_TRACE(c.name);
    const std::vector<fl::ShapePart> parts = SlabParts(t, c.points);
    fl::BalancedCompound ours(parts, kBottomUpParts);
    ASSERT_EQ(ours.getNumChildShapes(), static_cast<int>(parts.size()));
    ExpectLeavesInPlace(ours);
    ExpectSameTree(ours.getDynamicAabbTree()->m_root, OneByOne(parts)->getDynamicAabbTree()->m_root);
    // The compound's own bounds are those of all its parts.
    btVector3 lo, hi, plo, phi;
    ours.getAabb(btTransform::getIdentity(), lo, hi);
    OneByOne(parts)->getAabb(btTransform::getIdentity(), plo, phi);
    EXPECT_EQ(lo, plo);
    EXPECT_EQ(hi, phi);
    const int n = static_cast<int>(parts.size());
    EXPECT_LE(Depth(ours.getDynamicAabbTree()->m_root), 2 * std::ceil(std::log2(n + 1)) + kBottomUpParts);
  }
}

TEST(BalancedCompoundTest, NoPartsMakeAnEmptyShape) {
  const fl::BalancedCompound empty({}, kBottomUpParts);
  EXPECT_EQ(empty.getNumChildShapes(), 0);
}

}  // namespace
}  // namespace fltest
