// Frames a second of drawing a level-sized scene headless at 1280 x 720 with the software
// renderer: 400 meshes along the course, a ground strip of 2,000 points, 30 screen elements, a
// sky with hills, and the camera riding along (and once with a ride's particles). The game needs
// at least 120 on two cores.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>

#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Transform.h"
#include "platform/render/Display.h"
#include "platform/render/PresentationComponents.h"
#include "platform/render/ScreenTexture.h"
#include "platform/render/Texture.h"

namespace {

// Everything varies by remainders of i, so each run draws the same scene. For i = 7: a box of size
// 0.9 at z 0, turned 29 about y and 23 about z, with red 0.3 and blue 0.6. Half of the shape table
// is boxes, and the colours stay between 0 and 1.
fl::Json Mesh(int i, float x, float y) {
  static const char* shapes[] = {"box", "box", "box", "cylinder", "sphere", "capsule"};
  const char* shape = shapes[i % 6];
  float s = 0.6f + 0.15f * static_cast<float>(i % 5);
  return {
      {"name", "Prop" + std::to_string(i)},
      {"position", {x, y, static_cast<float>(i % 3) - 1.0f}},
      {"rotation", {0, static_cast<float>(i * 17 % 90), static_cast<float>(i * 29 % 60)}},
      {"components", fl::Json::array({{{"type", "MeshRenderer"},
                                       {"shape", shape},
                                       {"size", {s, s, s}},
                                       {"color", {0.3f + 0.1f * (i % 7), 0.4f, 0.8f - 0.1f * (i % 5)}}}})}};
}

// Two waves, about 126 and 20 units long, never more than 2.6 from zero. The strip, the meshes and
// the camera all take their height from here, so they stay together if it changes.
float GroundY(float x) { return 2.0f * std::sin(x * 0.05f) + 0.6f * std::sin(x * 0.31f); }

// Builds the scene; `spread` is the length of course the 400 meshes are placed along.
void BuildScene(fl::Runtime& rt, float spread) {
  // Points every half unit from -50 to 949.5, so the ground runs on past both ends of the 400-unit
  // course.
  fl::Json points = fl::Json::array();
  for (int i = 0; i < 2000; ++i)
    points.push_back({static_cast<float>(i) * 0.5f - 50, GroundY(i * 0.5f - 50)});
  // RunScene finds the camera as Level/Main Camera and the buttons are found under Level below, so
  // these names are part of the lookup. The camera's position here only lasts until the first
  // measured frame.
  fl::Json level = {{"name", "Level"},
                    {"children",
                     {{{"name", "Ground"},
                       {"components", fl::Json::array({{{"type", "MeshRenderer"},
                                                        {"shape", "groundStrip"},
                                                        {"points", points},
                                                        {"color", {0.45, 0.36, 0.22}}}})}},
                      {{"name", "Main Camera"},
                       {"tag", "MainCamera"},
                       {"position", {0, 3, -12}},
                       {"components", fl::Json::array({{{"type", "Camera"}}, {{"type", "SkyBackdrop"}}})}}}}};
  for (int i = 0; i < 400; ++i) {
    // A spread of 400 sets the meshes 1 unit apart, a spread of 20 only 0.05. Mesh 100 is at x =
    // 100 in the first case and x = 5 in the second.
    float x = spread * static_cast<float>(i) / 400.0f;
    level["children"].push_back(Mesh(i, x, GroundY(x) + 1.0f + static_cast<float>(i % 4)));
  }
  fl::Json gui = {{"name", "GUI"},
                  {"components", fl::Json::array({{{"type", "UICanvas"}}})},
                  {"children", fl::Json::array()}};
  // Ten each of three kinds make the 30 screen elements, in rows at anchor heights 0.9, 0 and 0.5.
  // Only the widgets go under the canvas node.
  for (int i = 0; i < 10; ++i) {
    level["children"].push_back(
        {{"name", "Text" + std::to_string(i)},
         {"components", fl::Json::array({{{"type", "ScreenText"},
                                          {"text", "SCORE : " + std::to_string(i * 100)},
                                          {"anchor", {0.1 * i, 0.9}}}})}});
    level["children"].push_back({{"name", "Button" + std::to_string(i)},
                                 {"components", fl::Json::array({{{"type", "ScreenTexture"},
                                                                  {"anchor", {0.1 * i, 0}},
                                                                  {"pixelInset", {10, 10, 96, 96}}}})}});
    gui["children"].push_back({{"name", "Widget" + std::to_string(i)},
                               {"components", fl::Json::array({{{"type", "UITexture"},
                                                                {"anchor", {0.1 * i, 0.5}},
                                                                {"size", {100, 40}},
                                                                {"tint", {200, 120, 40, 200}}}})}});
  }
  // The list takes a copy of gui, so this has to follow the loop that fills it; widgets added
  // later would not reach the level.
  level["children"].push_back(gui);
  rt.BringToLife(*fl::SceneLoader::BuildNode(rt, level, "bench", nullptr));
  // Every byte is 180, alpha included, so the buttons are partly transparent grey. The picture
  // matches their 96 x 96 inset, and all ten share the one texture. It is set after the level is
  // built because the buttons must exist to be found.
  std::vector<std::uint8_t> px(96 * 96 * 4, 180);
  auto tex = fl::Texture::FromRgba(96, 96, px);
  for (int i = 0; i < 10; ++i)
    rt.Find("Level/Button" + std::to_string(i))->GetComponent<fl::ScreenTexture>()->SetTexture(tex);
}

// Dust behind the rear wheel and two systems of flip stings, following the camera: about 30
// dust particles and 24 big stings alive, far more stings than a ride shows (one per flip).
void AddParticles(fl::Runtime& rt) {
  fl::Json dust = {{"type", "ParticleSystem"},  {"emissionRate", 45},     {"lifetime", 0.7},
                   {"startSpeed", 2.2},         {"startSize", 0.18},      {"endSize", 0.55},
                   {"direction", {-1, 0.6, 0}}, {"gravityModifier", 0.15}};
  fl::Json sting = {{"type", "ParticleSystem"}, {"emissionRate", 10}, {"lifetime", 1.2},
                    {"startSpeed", 0},          {"startSize", 2.2},   {"endSize", 4.0}};
  for (const auto& [name, c] :
       {std::pair{"Dust", dust}, std::pair{"Sting1", sting}, std::pair{"Sting2", sting}})
    rt.BringToLife(*fl::SceneLoader::BuildNode(rt, {{"name", name}, {"components", fl::Json::array({c})}},
                                               "bench", &rt.Find("Level")->GetTransform()));
}

void RunScene(benchmark::State& state, float spread, bool particles = false) {
  namespace fs = std::filesystem;
  fl::RuntimeOptions opts;
  opts.gameDataDir = FLIPLINE_SOURCE_DATA_DIR;
  opts.playerDir = fs::temp_directory_path() / ("flipline-render-bench-" + std::to_string(::getpid()));
  fl::Runtime rt(opts);
  rt.Log().SetPrintLevel(fl::LogLevel::Off);
  RegisterPresentationComponents(rt.Registry());
  fl::Display& d =
      fl::AddDisplayModule(rt, {.headless = true, .width = 1280, .height = 720, .drawEveryFrame = true});
  if (!d.CanDraw()) {
    state.SkipWithError("no renderer");
    return;
  }
  BuildScene(rt, spread);
  if (particles) AddParticles(rt);
  fl::Transform& cam = rt.Find("Level/Main Camera")->GetTransform();
  float x = 0;
  long long triangles = 0;
  for (auto _ : state) {
    x = std::fmod(x + 0.25f, spread);  // riding along the course
    cam.SetPosition({x, GroundY(x) + 3, -12});
    if (particles)
      for (const char* name : {"Level/Dust", "Level/Sting1", "Level/Sting2"})
        rt.Find(name)->GetTransform().SetPosition({x, GroundY(x) + 1, 0});
    rt.Frame(1.0 / 60.0);
    triangles += d.LastWorldStats().trianglesDrawn;
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["triangles"] =
      static_cast<double>(triangles) / static_cast<double>(std::max<long long>(1, state.iterations()));
  fs::remove_all(opts.playerDir);
}

// The meshes spread over 400 units of course, a level's length: a screenful at a time.
void BM_DrawLevelScene(benchmark::State& state) { RunScene(state, 400); }
// Every mesh on the screen at once: the worst case.
void BM_DrawCrowdedScene(benchmark::State& state) { RunScene(state, 20); }

// The level scene with a ride's particles in front of the camera.
void BM_DrawLevelSceneWithParticles(benchmark::State& state) { RunScene(state, 400, true); }

BENCHMARK(BM_DrawLevelScene)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawCrowdedScene)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawLevelSceneWithParticles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
