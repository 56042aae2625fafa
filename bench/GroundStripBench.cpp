// Placing a ground strip in the physics world, from building its object to the end of the first
// physics step: slabs, their shapes and the bounds tree over them. Run at several strip lengths,
// the cost should grow a little faster than the number of points (n log n), not with its square.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "platform/core/SceneLoader.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using fl::Json;

// Ground as a level's: a point a metre apart, with bumps of a few periods over each other.
Json Strip(int points) {
  Json pts = Json::array();
  for (int i = 0; i < points; ++i) {
    const double x = i;
    pts.push_back({x, 1.5 * std::sin(x / 23.0) + 0.4 * std::sin(x / 5.0) + 0.1 * std::sin(x * 1.7)});
  }
  return {{"name", "Ground"},
          {"layer", "Ground"},
          {"components", {{{"type", "GroundStrip"}, {"points", pts}, {"depth", 4}, {"thickness", 1}}}}};
}

void BM_PlaceGroundStrip(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  const Json strip = Strip(points);
  std::vector<double> micros;
  for (auto _ : state) {
    state.PauseTiming();
    flbench::BenchGame g("flipline-strip-bench-");
    fl::RegisterPhysicsComponents(g.rt->Registry());
    fl::PhysicsWorld& world = fl::AddPhysicsModule(*g.rt);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    fl::SceneObject* o = fl::SceneLoader::BuildNode(*g.rt, strip, "bench", nullptr);
    g.rt->BringToLife(*o);
    world.PhysicsStep(*g.rt, 0.02f);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    micros.push_back(took.count() * 1e6);
    state.PauseTiming();
    if (world.ColliderCount() != 1) state.SkipWithError("the strip was not placed");
    g.rt->Destroy(o);
    state.ResumeTiming();
  }
  state.counters["points"] = points;
  state.counters["place_median_ms"] = flbench::Percentile(micros, 0.5) / 1000;
  state.counters["place_max_ms"] = flbench::Percentile(micros, 1.0) / 1000;
}
BENCHMARK(BM_PlaceGroundStrip)
    ->Arg(182)
    ->Arg(2897)
    ->Arg(11585)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(7);

}  // namespace
