// Drawing the world: painter's order from far to near, faces turned away and meshes off the
// screen dropped, flat shading from the light, and triangles that cross the near plane cut.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <tuple>
#include <vector>

#include "platform/render/CameraProjection.h"
#include "platform/render/Display.h"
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

namespace {

// A data folder holding one model: a square facing the camera, textured corner to corner.
struct ModelFolder {
  std::filesystem::path dir = fltest::MakeTempDir("models");
  ModelFolder() {
    std::filesystem::create_directories(dir / "meshes");
    std::ofstream(dir / "meshes" / "square.json") << R"({"colors": ["#ffffff"],
        "triangles": [[-1,-1,0, -1,1,0, 1,1,0, 0], [-1,-1,0, 1,1,0, 1,-1,0, 0]],
        "uv": [[0,1, 0,0, 1,0], [0,1, 1,0, 1,1]]})";
  }
  ~ModelFolder() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

fl::MeshRenderer* AddSquare(fltest::EngineTestRuntime& t, fl::Vector3 pos, const char* texture,
                            int layer = 0) {
  fl::SceneObject* o = t.Build({{"name", "Square"},
                                {"position", {pos.x, pos.y, pos.z}},
                                {"components", fl::Json::array({{{"type", "MeshRenderer"},
                                                                 {"shape", "model"},
                                                                 {"model", "meshes/square.json"},
                                                                 {"texture", texture},
                                                                 {"drawLayer", layer},
                                                                 {"color", {1, 1, 1}}}})}});
  return o->GetComponent<fl::MeshRenderer>();
}

TEST(WorldRendererTest, DrawsLowerLayersFirstWhateverTheirDepth) {
  fltest::EngineTestRuntime t;
  // Marks on the ground lie under the rider even when the sort by depth would put them on top;
  // the scenery layer behind stays behind even when it is nearer.
  fl::MeshRenderer* rider = AddBox(t, {0, 0, 2}, {1, 0, 0});
  fl::MeshRenderer* mark = AddBox(t, {0, 0, -2}, {0, 1, 0});
  fl::MeshRenderer* scenery = AddBox(t, {0.1f, 0, -4}, {0, 0, 1});
  mark->drawLayer = -5;
  scenery->drawLayer = -20;
  fl::WorldRenderer w;
  w.Begin(FrontCamera({0.5f, 1.5f, -12}));
  for (auto* m : {rider, mark, scenery}) w.AddMesh(*m);
  w.Finish();
  EXPECT_EQ(ColourRuns(w.World()), (std::vector<Rgb>{{0, 0, 1}, {0, 1, 0}, {1, 0, 0}}));
}

TEST(WorldRendererTest, ModelsDrawInRunsByTextureWithTheirTextureCorners) {
  ModelFolder folder;
  fltest::EngineTestRuntime t(folder.dir);
  fl::AddDisplayModule(t.rt(), {.headless = true, .width = 64, .height = 36});
  fl::MeshRenderer* far1 = AddSquare(t, {-1.5f, 0, 6}, "textures/a.png");
  fl::MeshRenderer* far2 = AddSquare(t, {1.5f, 0, 5}, "textures/a.png");
  fl::MeshRenderer* plain = AddSquare(t, {0, 0, 2}, "");
  fl::MeshRenderer* near = AddSquare(t, {0, 0, -2}, "textures/b.png");
  fl::WorldRenderer w;
  w.Begin(FrontCamera());
  for (auto* m : {near, plain, far2, far1}) w.AddMesh(*m);
  w.Finish();
  const auto& runs = w.Batches();
  ASSERT_EQ(runs.size(), 3u);
  ASSERT_TRUE(runs[0].texture && runs[2].texture);
  EXPECT_EQ(*runs[0].texture, "textures/a.png");
  EXPECT_EQ(runs[0].count, 12u);  // both far squares in one run
  EXPECT_EQ(runs[1].texture, nullptr);
  EXPECT_EQ(*runs[2].texture, "textures/b.png");
  EXPECT_EQ(runs[2].first + runs[2].count, w.World().size());
  // The corners keep their place on the texture: the top-left corner of the screen square is (0, 0).
  const fl::DrawVertex* topLeft = nullptr;
  for (std::uint32_t i = runs[2].first; i < runs[2].first + runs[2].count; ++i) {
    const fl::DrawVertex& v = w.World()[i];
    if (!topLeft || v.x + v.y < topLeft->x + topLeft->y) topLeft = &v;
  }
  ASSERT_NE(topLeft, nullptr);
  EXPECT_FLOAT_EQ(topLeft->u, 0.0f);
  EXPECT_FLOAT_EQ(topLeft->v, 0.0f);
}

TEST(WorldRendererTest, TextureCornersAreCutAlongWithTheTriangle) {
  ModelFolder folder;
  fltest::EngineTestRuntime t(folder.dir);
  fl::AddDisplayModule(t.rt(), {.headless = true, .width = 64, .height = 36});
  // A square lying flat, running from behind the camera to in front of it: the near plane cuts it.
  fl::MeshRenderer* floor = AddSquare(t, {0, -1, 0}, "textures/a.png");
  floor->GetTransform().SetRotation(fl::Quaternion::Euler(90, 0, 0));
  floor->GetTransform().SetLocalScale({20, 20, 20});
  fl::WorldRenderer w;
  w.Begin(FrontCamera({0, 0, 0}));
  w.AddMesh(*floor);
  w.Finish();
  ASSERT_FALSE(w.World().empty());
  for (const fl::DrawVertex& v : w.World()) {
    EXPECT_GE(v.u, -1e-4f);
    EXPECT_LE(v.u, 1 + 1e-4f);
    EXPECT_GE(v.v, -1e-4f);
    EXPECT_LE(v.v, 1 + 1e-4f);
  }
  // Corners made by the cuts (at the near plane and at the band around the screen) take
  // their place on the texture from the edge they cut, not a corner's.
  bool cutCorner = false;
  for (const fl::DrawVertex& v : w.World())
    cutCorner = cutCorner || (v.v > 0.01f && v.v < 0.99f) || (v.u > 0.01f && v.u < 0.99f);
  EXPECT_TRUE(cutCorner);
}

}  // namespace
