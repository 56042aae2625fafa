// The ground strip's texture coordinates: cut at every tile edge so that no triangle crosses
// one, the front's material hanging from the surface line wherever it slopes, the plain row
// further down, the top face across the top rows, and untextured strips as they always were.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "support/EngineTestRuntime.h"

namespace {

using fl::GroundAtlas;
using fl::MeshTriangle;
using fl::Vector2;
using fl::Vector3;

constexpr float kEps = 1e-4f;

struct StripCase {
  const char* name;
  std::vector<Vector2> points;
  float depth, thickness;
  Vector2 tile;
};

// Climbs, a steep kick, a tile edge right on a point, a wall straight up, a drop below zero,
// and a strip so thin that the front's material reaches its bottom.
const std::vector<StripCase>& Cases() {
  static const std::vector<StripCase> cases = {
      {"slopes",
       {{-7.3f, 2}, {-2, 0.5f}, {0.05f, 3}, {4, 3}, {6, -1}, {9.5f, -1.5f}, {16, 1.2f}, {25, 0}},
       5,
       30,
       {6, 5}},
      {"wall", {{-3, 0}, {2, 0}, {2, 1.5f}, {8, 1.5f}, {14.2f, 0.4f}}, 5, 30, {4, 4}},
      {"thin", {{0, 0}, {5, 3}, {11, 0.5f}, {13, 0}}, 4, 1.5f, {5, 6}},
  };
  return cases;
}

bool IsFront(const MeshTriangle& t, float depth) {
  return std::fabs(t.a.z + depth / 2) < kEps && std::fabs(t.b.z + depth / 2) < kEps &&
         std::fabs(t.c.z + depth / 2) < kEps;
}

// The surface line's height at x, on the segment that holds `x` strictly inside it (the one
// the triangle around x belongs to).
float SurfaceAt(const std::vector<Vector2>& pts, float x) {
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    const Vector2 p = pts[i], q = pts[i + 1];
    if (q.x - p.x > kEps && x >= p.x && x <= q.x) return p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x);
  }
  ADD_FAILURE() << "x = " << x << " is not on the strip";
  return 0;
}

// The texture coordinate at (x, y) on the front face, from the triangle holding that point.
std::optional<Vector2> FrontUvAt(const fl::Mesh& m, float depth, float x, float y) {
  for (const MeshTriangle& t : m.triangles) {
    if (!IsFront(t, depth)) continue;
    const float d = (t.b.x - t.a.x) * (t.c.y - t.a.y) - (t.c.x - t.a.x) * (t.b.y - t.a.y);
    const float l1 = ((x - t.a.x) * (t.c.y - t.a.y) - (t.c.x - t.a.x) * (y - t.a.y)) / d;
    const float l2 = ((t.b.x - t.a.x) * (y - t.a.y) - (x - t.a.x) * (t.b.y - t.a.y)) / d;
    const float l0 = 1 - l1 - l2;
    if (l0 < -1e-5f || l1 < -1e-5f || l2 < -1e-5f) continue;
    return Vector2{t.ta.x * l0 + t.tb.x * l1 + t.tc.x * l2, t.ta.y * l0 + t.tb.y * l1 + t.tc.y * l2};
  }
  return std::nullopt;
}

fl::Mesh Build(const StripCase& c) {
  return fl::MeshBuilder::GroundStrip(c.points, c.depth, c.thickness, c.tile);
}

TEST(GroundStripTextureTest, EveryTriangleStaysInsideOneTileWithItsOwnCoordinates) {
  for (const StripCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const fl::Mesh m = Build(c);
    ASSERT_TRUE(m.textured);
    ASSERT_FALSE(m.triangles.empty());
    for (const MeshTriangle& t : m.triangles) {
      const float mid = (t.a.x + t.b.x + t.c.x) / 3;
      const float tile = std::floor(mid / c.tile.x);
      for (const auto& [p, uv] : {std::pair{t.a, t.ta}, std::pair{t.b, t.tb}, std::pair{t.c, t.tc}}) {
        EXPECT_GE(uv.x, 0.0f);
        EXPECT_LE(uv.x, 1.0f);
        EXPECT_GE(uv.y, 0.0f);
        EXPECT_LE(uv.y, 1.0f);
        // Inside the tile of its middle, and u is x measured in tiles from that tile's left
        // edge: neighbours sharing an x agree on u (0 and 1 at a tile edge, which is the same
        // column of the repeating picture), so no seam shows.
        EXPECT_GE(p.x, tile * c.tile.x - kEps);
        EXPECT_LE(p.x, (tile + 1) * c.tile.x + kEps);
        EXPECT_NEAR(uv.x, p.x / c.tile.x - tile, kEps) << "at x = " << p.x;
      }
    }
  }
}

TEST(GroundStripTextureTest, FrontMaterialHangsFromTheSurfaceLine) {
  for (const StripCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const fl::Mesh m = Build(c);
    float lowest = c.points[0].y;
    for (const Vector2& p : c.points) lowest = std::min(lowest, p.y);
    const float bottom = lowest - c.thickness;
    const float frontDepth = c.tile.y;
    // Along the whole strip, at depths below the surface line: v is the depth measured in the
    // front's rows, whatever the slope, and the plain row once past them.
    const float x0 = c.points.front().x, x1 = c.points.back().x;
    int sampled = 0;
    for (float x = x0 + 0.013f; x < x1; x += 0.21f) {
      const float surface = SurfaceAt(c.points, x);
      for (float below : {0.0f, 0.02f, 0.3f, 1.7f, frontDepth * 0.98f, frontDepth + 0.4f, frontDepth + 9}) {
        const float y = surface - below;
        if (y < bottom + 0.01f) continue;
        SCOPED_TRACE(testing::Message() << "x = " << x << ", " << below << " m below the surface");
        const auto uv = FrontUvAt(m, c.depth, x, y);
        ASSERT_TRUE(uv.has_value()) << "a hole in the front face";
        if (below < frontDepth)
          EXPECT_NEAR(uv->y, below / frontDepth * GroundAtlas::kFrontEnd, 2e-4f);
        else
          EXPECT_NEAR(uv->y, GroundAtlas::kPlain, 2e-4f);
        ++sampled;
      }
    }
    EXPECT_GT(sampled, 100);
  }
}

TEST(GroundStripTextureTest, TopFaceSpansTheTopRowsFrontToBackAndFacesUp) {
  for (const StripCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const fl::Mesh m = Build(c);
    int top = 0;
    for (const MeshTriangle& t : m.triangles) {
      const Vector3 n = Vector3::Cross(t.b - t.a, t.c - t.a);
      if (IsFront(t, c.depth)) {
        EXPECT_LT(n.z, 0.0f) << "the front face must face the camera";
        continue;
      }
      ++top;
      EXPECT_GE(n.y, 0.0f);
      for (const auto& [p, uv] : {std::pair{t.a, t.ta}, std::pair{t.b, t.tb}, std::pair{t.c, t.tc}}) {
        const float expected = p.z < 0 ? GroundAtlas::kTopBegin : 1.0f;
        EXPECT_NEAR(std::fabs(p.z), c.depth / 2, kEps);
        EXPECT_NEAR(uv.y, expected, kEps);
      }
    }
    EXPECT_GT(top, 0);
  }
}

TEST(GroundStripTextureTest, UntexturedStripIsBuiltAsBefore) {
  // Four triangles a segment (two on top, two in front); a wall has no front, only its top.
  struct Plain {
    std::vector<Vector2> points;
    Vector2 tile;
    std::size_t triangles;
  } cases[] = {
      {{{-10, 0}, {0, 0}, {10, 2}}, {0, 0}, 8},
      {{{-10, 0}, {0, 0}, {10, 2}}, {6, 0}, 8},  // half a tile is no tile
      {{{-3, 0}, {2, 0}, {2, 1.5f}, {8, 1.5f}}, {0, 0}, 10},
  };
  for (const Plain& c : cases) {
    const fl::Mesh m = fl::MeshBuilder::GroundStrip(c.points, 5, 30, c.tile);
    EXPECT_FALSE(m.textured);
    EXPECT_EQ(m.triangles.size(), c.triangles);
    for (const MeshTriangle& t : m.triangles) EXPECT_EQ(t.ta, (Vector2{0, 0}));
  }
  const fl::Mesh defaulted = fl::MeshBuilder::GroundStrip({{-10, 0}, {0, 0}, {10, 2}}, 5, 30);
  EXPECT_FALSE(defaulted.textured);
  EXPECT_EQ(defaulted.triangles.size(), 8u);
}

TEST(GroundStripTextureTest, RendererTakesTheTileFromDataAndRebuildsWhenItChanges) {
  fltest::EngineTestRuntime t;
  fl::SceneObject* o = t.Build({{"name", "Ground"},
                                {"components", fl::Json::array({{{"type", "MeshRenderer"},
                                                                 {"shape", "groundStrip"},
                                                                 {"points", {{0, 0}, {10, 1}, {20, 0}}},
                                                                 {"depth", 5},
                                                                 {"thickness", 30},
                                                                 {"texture", "textures/ground_meadow.png"},
                                                                 {"textureTile", {4, 5}}}})}});
  auto* r = o->GetComponent<fl::MeshRenderer>();
  EXPECT_TRUE(r->IsTextured());
  // Cut at 4, 8, 12 and 16: six pieces of three quads each.
  EXPECT_EQ(r->LocalMesh().triangles.size(), 36u);
  r->textureTile = {0, 0};
  EXPECT_FALSE(r->IsTextured());
  EXPECT_EQ(r->LocalMesh().triangles.size(), 8u);
  // A tile without a picture to lay on it leaves the strip whole.
  r->textureTile = {4, 5};
  EXPECT_TRUE(r->IsTextured());
  r->texture.clear();
  EXPECT_FALSE(r->IsTextured());
  EXPECT_EQ(r->LocalMesh().triangles.size(), 8u);
}

}  // namespace
