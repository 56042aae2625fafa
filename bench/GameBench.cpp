// The game's own figures, measured in the process on the real data: one physics step of the
// Motorcycle rig while the autopilot rides a level, and placing the largest level (until its
// first frame) against loading the whole Main scene again. bench/run reads the counters.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "flow/MenuManager.h"
#include "game/GameSetup.h"
#include "platform/core/BuildList.h"
#include "platform/core/DataPaths.h"
#include "platform/core/EngineModule.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Two modules that bracket every other module's physics step: the first one is added before
// the game's modules and the last one after, so the time between them is the world's step (and
// its trigger reports) as the ride really runs it.
struct StepClock {
  Clock::time_point start;
  std::vector<double> micros;
};
class StepStart final : public fl::EngineModule {
 public:
  explicit StepStart(StepClock& c) : clock_(c) {}
  void PhysicsStep(fl::Runtime&, float) override { clock_.start = Clock::now(); }

 private:
  StepClock& clock_;
};
class StepEnd final : public fl::EngineModule {
 public:
  explicit StepEnd(StepClock& c) : clock_(c) {}
  void PhysicsStep(fl::Runtime&, float) override {
    clock_.micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - clock_.start).count());
  }

 private:
  StepClock& clock_;
};

// The bike's physics step on level `range(0)`, ridden by the autopilot for 30 game seconds.
void BM_GamePhysicsStep(benchmark::State& state) {
  StepClock clock;
  clock.micros.reserve(1 << 14);
  for (auto _ : state) {
    flbench::BenchGame g("flipline-step-bench-");
    fl::Runtime& rt = *g.rt;
    rt.AddModule(std::make_unique<StepStart>(clock));
    GameOptions game;
    game.headless = true;
    game.display = false;
    game.audio = false;
    game.level = static_cast<int>(state.range(0));
    game.autopilot = true;
    game.autopilotStay = true;
    InstallGame(rt, nullptr, game);
    rt.AddModule(std::make_unique<StepEnd>(clock));
    rt.LoadSceneNow(rt.Build().IndexOf("LevelRunner"));
    for (int i = 0; i < 60; ++i) rt.Frame(1.0 / 60.0);  // the level is placed and the bike settles
    clock.micros.clear();
    for (int i = 0; i < 30 * 60; ++i) rt.Frame(1.0 / 60.0);
  }
  state.counters["step_median_us"] = flbench::Percentile(clock.micros, 0.5);
  state.counters["step_p99_us"] = flbench::Percentile(clock.micros, 0.99);
  state.counters["steps"] = static_cast<double>(clock.micros.size());
}
BENCHMARK(BM_GamePhysicsStep)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Placing the largest level through the menu, as its level button does, until its first frame
// is done; then, for comparison, loading the Main scene again (what a full reload would cost).
// The game as the program runs it headless: with its (offscreen) display, which owns the
// texture cache, and its silent mixer.
void BM_LoadLevel(benchmark::State& state) {
  flbench::BenchGame g("flipline-load-bench-");
  fl::Runtime& rt = *g.rt;
  GameOptions game;
  game.headless = true;
  InstallGame(rt, nullptr, game);
  const int main = rt.Build().IndexOf("Main");
  rt.LoadSceneNow(main);
  for (int i = 0; i < 5; ++i) rt.Frame(1.0 / 60.0);
  const int level = static_cast<int>(state.range(0));
  std::vector<double> placeMicros, reloadMicros;
  for (auto _ : state) {
    MenuManager* menu = MenuManager::Instance.Get();
    if (!menu) {
      state.SkipWithError("the Main scene has no menu manager");
      return;
    }
    auto start = Clock::now();
    menu->LoadLevel(level);
    rt.Frame(1.0 / 60.0);
    placeMicros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());

    start = Clock::now();
    rt.LoadScene(main);
    rt.Frame(1.0 / 60.0);  // the load happens at the end of this frame
    rt.Frame(1.0 / 60.0);  // and this is the new scene's first frame
    reloadMicros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    state.SetIterationTime((placeMicros.back() + reloadMicros.back()) / 1e6);
  }
  state.counters["place_median_us"] = flbench::Percentile(placeMicros, 0.5);
  state.counters["place_max_us"] = flbench::Percentile(placeMicros, 1.0);
  state.counters["reload_median_us"] = flbench::Percentile(reloadMicros, 0.5);
  state.counters["reload_max_us"] = flbench::Percentile(reloadMicros, 1.0);
}
BENCHMARK(BM_LoadLevel)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(15)->UseManualTime();

}  // namespace
