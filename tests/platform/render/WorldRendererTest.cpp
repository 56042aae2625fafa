// Drawing the world: painter's order from far to near, faces turned away and meshes off the
// screen dropped, flat shading from the light, and triangles that cross the near plane cut.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "platform/render/CameraProjection.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WorldRenderer.h"
#include "support/EngineTestRuntime.h"

namespace {

using Rgb = std::tuple<int, int, int>;

fl::MeshRenderer* AddBox(fltest::EngineTestRuntime& t, fl::Vector3 pos, fl::Color color,
                         fl::Vector3 size = {1, 1, 1}) {
  fl::SceneObject* o = t.Build({{"name", "Box"},
                                {"position", {pos.x, pos.y, pos.z}},
                                {"components", fl::Json::array({{{"type", "MeshRenderer"},
                                                                 {"shape", "box"},
                                                                 {"size", {size.x, size.y, size.z}},
                                                                 {"color", {color.r, color.g, color.b}}}})}});
  return o->GetComponent<fl::MeshRenderer>();
}

fl::CameraProjection FrontCamera(fl::Vector3 eye = {0, 0, -10}) {
  return fl::CameraProjection::Make(eye, {}, 60, 0.3f, 1000, 640, 360);
}

// The colours of the drawn triangles, in drawing order, with runs of one colour merged.
std::vector<Rgb> ColourRuns(const std::vector<fl::DrawVertex>& v) {
  std::vector<Rgb> runs;
  for (std::size_t i = 0; i < v.size(); i += 3) {
    Rgb c{v[i].r > 0, v[i].g > 0, v[i].b > 0};
    if (runs.empty() || runs.back() != c) runs.push_back(c);
  }
  return runs;
}

TEST(WorldRendererTest, DrawsFarMeshesBeforeNearOnes) {
  fltest::EngineTestRuntime t;
  // Added near, far, middle; each overlaps the others on the screen.
  fl::MeshRenderer* nearBox = AddBox(t, {0.2f, 0, -3}, {1, 0, 0});
  fl::MeshRenderer* farBox = AddBox(t, {0, 0, 6}, {0, 1, 0}, {3, 3, 3});
  fl::MeshRenderer* midBox = AddBox(t, {-0.2f, 0.1f, 1}, {0, 0, 1}, {2, 2, 2});
  fl::WorldRenderer w;
  w.Begin(FrontCamera({0.5f, 1.5f, -12}));
  for (auto* m : {nearBox, farBox, midBox}) w.AddMesh(*m);
  w.Finish();
  EXPECT_EQ(ColourRuns(w.World()), (std::vector<Rgb>{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}));
}

TEST(WorldRendererTest, SortsTheGroundStripTriangleByTriangle) {
  fltest::EngineTestRuntime t;
  fl::SceneObject* ground = t.Build({{"name", "Ground"},
                                     {"components", fl::Json::array({{{"type", "MeshRenderer"},
                                                                      {"shape", "groundStrip"},
                                                                      {"points", {{-10, 0}, {0, 0}, {10, 0}}},
                                                                      {"depth", 8},
                                                                      {"color", {1, 0, 0}}}})}});
  fl::MeshRenderer* box = AddBox(t, {0, 0.5f, 0}, {0, 0, 1});
  fl::WorldRenderer w;
  w.Begin(FrontCamera({0, 3, -10}));
  w.AddMesh(*ground->GetComponent<fl::MeshRenderer>());
  w.AddMesh(*box);
  w.Finish();
  // The box stands on the middle of the strip: the strip's far half is drawn before it, the
  // near half and the front face after it.
  auto runs = ColourRuns(w.World());
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0], (Rgb{1, 0, 0}));
  EXPECT_EQ(runs[1], (Rgb{0, 0, 1}));
  EXPECT_EQ(runs[2], (Rgb{1, 0, 0}));
}

TEST(WorldRendererTest, DropsFacesTurnedAwayAndMeshesOffTheScreen) {
  fltest::EngineTestRuntime t;
  fl::MeshRenderer* box = AddBox(t, {0, 0, 0}, {1, 1, 1});
  struct Case {
    fl::Vector3 boxAt;
    fl::Vector3 eye;
    int triangles;
  } cases[] = {
      {{0, 0, 0}, {0, 0, -10}, 2},    // straight on: the front face only
      {{0, 0, 0}, {0, 4, -10}, 4},    // from above: front and top
      {{0, 0, 0}, {4, 4, -10}, 6},    // from above and the right: three faces
      {{500, 0, 0}, {0, 0, -10}, 0},  // far off to the side
      {{0, 0, -30}, {0, 0, -10}, 0},  // behind the camera
  };
  for (const Case& c : cases) {
    box->GetTransform().SetPosition(c.boxAt);
    fl::WorldRenderer w;
    w.Begin(FrontCamera(c.eye));
    w.AddMesh(*box);
    w.Finish();
    EXPECT_EQ(w.GetStats().trianglesDrawn, c.triangles) << c.boxAt.x << " " << c.eye.x << "," << c.eye.y;
    EXPECT_EQ(w.World().size(), static_cast<std::size_t>(c.triangles) * 3);
  }
  box->SetVisible(false);
  box->GetTransform().SetPosition({0, 0, 0});
  fl::WorldRenderer w;
  w.Begin(FrontCamera());
  w.AddMesh(*box);
  w.Finish();
  EXPECT_TRUE(w.World().empty());
}

TEST(WorldRendererTest, ShadesFacesByTheirTurnToTheLight) {
  fltest::EngineTestRuntime t;
  fl::MeshRenderer* box = AddBox(t, {0, 0, 0}, {1, 1, 1});
  fl::WorldRenderer w;
  w.Begin(FrontCamera({-4, 4, -10}));  // sees the front, the top and the left faces
  w.AddMesh(*box);
  w.Finish();
  std::vector<int> levels;
  for (std::size_t i = 0; i < w.World().size(); i += 3) levels.push_back(w.World()[i].r);
  std::sort(levels.begin(), levels.end());
  levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
  ASSERT_EQ(levels.size(), 3u);  // three faces, three distinct shades
  // The top faces the light most; the left side, away from it, gets only the ambient part.
  EXPECT_EQ(levels.front(), 128);
  EXPECT_GT(levels.back(), 220);
  box->SetColor({1, 0, 0, 1});
  fl::WorldRenderer again;
  again.Begin(FrontCamera({-4, 4, -10}));
  again.AddMesh(*box);
  again.Finish();
  EXPECT_EQ(again.World()[0].g, 0);  // the material colour changed at run time
}

TEST(WorldRendererTest, CutsTrianglesAtTheNearPlane) {
  fltest::EngineTestRuntime t;
  // A long ground strip running under and past the camera.
  fl::SceneObject* ground = t.Build({{"name", "Ground"},
                                     {"components", fl::Json::array({{{"type", "MeshRenderer"},
                                                                      {"shape", "groundStrip"},
                                                                      {"points", {{-50, 0}, {50, 0}}},
                                                                      {"depth", 200}}})}});
  fl::WorldRenderer w;
  w.Begin(FrontCamera({0, 1, 0}));
  w.AddMesh(*ground->GetComponent<fl::MeshRenderer>());
  w.Finish();
  ASSERT_FALSE(w.World().empty());
  for (const fl::DrawVertex& v : w.World()) {
    ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    EXPECT_GE(v.x, -640.5f);
    EXPECT_LE(v.x, 1280.5f);
    EXPECT_GE(v.y, -360.5f);
    EXPECT_LE(v.y, 720.5f);
  }
}

}  // namespace
