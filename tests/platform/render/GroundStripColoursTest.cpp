// The ground strip's two faces in their own colours: grass on top, dirt in front, each times
// the renderer's colour, and a strip without them drawn as it always was.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/render/CameraProjection.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WorldRenderer.h"
#include "support/EngineTestRuntime.h"

namespace {

using fl::Color;
using fl::Vector3;

bool IsFront(const fl::MeshTriangle& t) {
  return Vector3::Cross(t.b - t.a, t.c - t.a).z < 0 && t.a.z == t.b.z && t.b.z == t.c.z;
}

TEST(GroundStripColoursTest, TopAndFrontCarryTheirOwnColours) {
  const std::vector<fl::Vector2> line{{-6, 0}, {0, 1}, {5, 1}, {5.05f, 1.4f}, {12, 0.2f}};
  const Color grass{0.3f, 0.55f, 0.25f, 1}, dirt{0.32f, 0.21f, 0.16f, 1};
  const fl::Mesh m = fl::MeshBuilder::GroundStrip(line, 5, 30, grass, dirt);
  int top = 0, front = 0;
  for (const fl::MeshTriangle& t : m.triangles) {
    if (IsFront(t)) {
      ++front;
      EXPECT_EQ(t.color, dirt);
    } else {
      ++top;
      EXPECT_EQ(t.color, grass);
    }
  }
  EXPECT_EQ(top, 8);
  EXPECT_EQ(front, 8);
  // Without colours of its own the strip is as it was: white faces, so the renderer's colour
  // alone decides, and the same triangles.
  const fl::Mesh plain = fl::MeshBuilder::GroundStrip(line, 5, 30);
  ASSERT_EQ(plain.triangles.size(), m.triangles.size());
  for (const fl::MeshTriangle& t : plain.triangles) EXPECT_EQ(t.color, (Color{1, 1, 1, 1}));
}

TEST(GroundStripColoursTest, TheFrontFaceIsLeftOpenUnderTheSurfaceWhereItsTextureHangs) {
  // A slope and a flat: between 0.35 and 2.65 m under the surface line the face is open; above
  // and below it is closed, and the open band follows the slope.
  const std::vector<fl::Vector2> line{{0, 0}, {10, 4}, {20, 4}};
  const fl::Mesh m = fl::MeshBuilder::GroundStrip(line, 5, 30, {}, {}, {0.35f, 2.65f});
  auto surface = [](float x) { return x < 10 ? 0.4f * x : 4.0f; };
  int front = 0;
  for (const fl::MeshTriangle& t : m.triangles) {
    if (!IsFront(t)) continue;
    ++front;
    for (const Vector3* p : {&t.a, &t.b, &t.c}) {
      const float below = surface(p->x) - p->y;
      EXPECT_FALSE(below > 0.36f && below < 2.64f) << "a corner inside the open band at x " << p->x;
    }
  }
  EXPECT_EQ(front, 8);  // two quads for each piece of the line
  // Where the face is not deep enough for the band it stays whole.
  const fl::Mesh thin =
      fl::MeshBuilder::GroundStrip({{0, 0}, {10, 0}, {20, 0}}, 5, 1, {}, {}, {0.35f, 2.65f});
  int thinFront = 0;
  for (const fl::MeshTriangle& t : thin.triangles) thinFront += IsFront(t) ? 1 : 0;
  EXPECT_EQ(thinFront, 4);
}

// Drawn from the front and a little above, the strip shows its top and its front face.
TEST(GroundStripColoursTest, RendererDrawsEachFaceInItsColourFromData) {
  fltest::EngineTestRuntime t;
  fl::SceneObject* o = t.Build({{"name", "Ground"},
                                {"components", fl::Json::array({{{"type", "MeshRenderer"},
                                                                 {"shape", "groundStrip"},
                                                                 {"points", {{-20, 0}, {20, 0}}},
                                                                 {"depth", 5},
                                                                 {"thickness", 30},
                                                                 {"color", {1, 1, 0.5}},
                                                                 {"topColor", {0, 1, 0}},
                                                                 {"frontColor", {1, 0, 0}}}})}});
  auto* r = o->GetComponent<fl::MeshRenderer>();
  fl::WorldRenderer w;
  w.Begin(fl::CameraProjection::Make({0, 2, -11}, {}, 50, 0.3f, 400, 640, 360));
  w.AddMesh(*r);
  w.Finish();
  // The top in green, the front in red (the renderer's blue half times faces without blue),
  // each lit, and nothing in between.
  int green = 0, red = 0;
  for (const fl::DrawVertex& v : w.World()) {
    EXPECT_EQ(v.b, 0);
    EXPECT_TRUE((v.g > 0) != (v.r > 0)) << int(v.r) << " " << int(v.g);
    green += v.g > 0;
    red += v.r > 0;
  }
  EXPECT_GE(green, 6);
  EXPECT_GE(red, 6);
  // Changing a face's colour rebuilds the mesh.
  r->frontColor = {0, 0, 1, 1};
  for (const fl::MeshTriangle& tri : r->LocalMesh().triangles) {
    if (IsFront(tri)) {
      EXPECT_EQ(tri.color, (Color{0, 0, 1, 1}));
    }
  }
}

}  // namespace
