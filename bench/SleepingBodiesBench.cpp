// Cost of a frame with many props asleep: 1,000 crates settled on a flat floor, none of them
// touched again. A frame here is one physics step plus what the runtime does around it, so the
// figure is what a level's resting props cost each step; Bullet's own bookkeeping of sleeping
// objects is part of it.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "platform/core/BuildList.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace {

using fl::Json;

struct Crates {
  Crates(const std::filesystem::path& player, int count) : rt(Options(player)) {
    rt.Log().SetPrintLevel(fl::LogLevel::Off);
    fl::RegisterPhysicsComponents(rt.Registry());
    world = &fl::AddPhysicsModule(rt);
    rt.Build() = fl::BuildList::Load(FLIPLINE_SOURCE_DATA_DIR);
    const int perRow = 50;
    const int rows = (count + perRow - 1) / perRow;
    Spawn({{"name", "Floor"},
           {"layer", "Ground"},
           {"position", {perRow, -0.5, rows}},
           {"components", {{{"type", "BoxCollider"}, {"size", {perRow * 2 + 10, 1, rows * 2 + 10}}}}}});
    for (int i = 0; i < count; ++i) {
      const float x = 2.0f * static_cast<float>(i % perRow), z = 2.0f * static_cast<float>(i / perRow);
      fl::SceneObject* o =
          Spawn({{"name", "Crate" + std::to_string(i)},
                 {"layer", "Props"},
                 {"position", {x, 0.5, z}},
                 {"components",
                  {{{"type", "RigidBody"}, {"mass", 5}}, {{"type", "BoxCollider"}, {"size", {1, 1, 1}}}}}});
      crates.push_back(o->GetComponent<fl::RigidBody>());
    }
  }
  static fl::RuntimeOptions Options(const std::filesystem::path& player) {
    fl::RuntimeOptions o;
    o.gameDataDir = FLIPLINE_SOURCE_DATA_DIR;
    o.playerDir = player;
    return o;
  }
  fl::SceneObject* Spawn(const Json& node) {
    fl::SceneObject* o = fl::SceneLoader::BuildNode(rt, node, "bench", nullptr);
    rt.BringToLife(*o);
    return o;
  }
  int Awake() const {
    int n = 0;
    for (const fl::RigidBody* c : crates) n += c->IsSleeping() ? 0 : 1;
    return n;
  }

  fl::Runtime rt;
  fl::PhysicsWorld* world = nullptr;
  std::vector<fl::RigidBody*> crates;
};

void BM_SleepingCrates(benchmark::State& state) {
  const auto player =
      std::filesystem::temp_directory_path() / ("flipline-sleep-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(player);
  {
    Crates scene(player, static_cast<int>(state.range(0)));
    const double step = scene.rt.Options().fixedDeltaTime;
    // Bullet puts a body to sleep after two seconds of rest.
    for (int i = 0; i < 400 && scene.Awake() > 0; ++i) scene.rt.Frame(step);
    if (scene.Awake() > 0) {
      state.SkipWithError("the crates did not fall asleep");
      return;
    }
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
      const auto start = std::chrono::steady_clock::now();
      scene.rt.Frame(step);
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
      state.SetIterationTime(took.count());
      micros.push_back(took.count() * 1e6);
    }
    state.counters["frame_median_us"] = flbench::Percentile(micros, 0.5);
    state.counters["frame_p99_us"] = flbench::Percentile(micros, 0.99);
    state.counters["awake"] = scene.Awake();
  }
  std::filesystem::remove_all(player);
}
BENCHMARK(BM_SleepingCrates)
    ->Arg(1000)
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(2000);

}  // namespace
