// How evenly the bike moves on the screen: the autopilot rides level 1 on a fixed frame clock
// (60 or 144 frames a game second, physics at its own 50 steps) and each frame's advance of the
// chassis in x is divided by what its true speed would carry it in that frame. A frame that
// shows the bike where the last one did gives 0, one that shows two steps' worth gives 2; the
// coefficient of variation of the ratio over the ride is the judder. Taken both for the drawn
// pose (Transform::DrawnPosition) and for the stepped one, which is what a frame drawn without
// interpolating would show.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "BenchGame.h"
#include "game/GameSetup.h"
#include "platform/core/Runtime.h"
#include "platform/physics/RigidBody.h"
#include "riding/Motorcycle_Controller.h"

namespace {

// Coefficient of variation (standard deviation over mean) of the values.
double Variation(const std::vector<double>& v) {
  if (v.size() < 2) return 0;
  double sum = 0;
  for (double x : v) sum += x;
  const double mean = sum / static_cast<double>(v.size());
  double sq = 0;
  for (double x : v) sq += (x - mean) * (x - mean);
  return mean != 0 ? std::sqrt(sq / static_cast<double>(v.size() - 1)) / std::fabs(mean) : 0;
}

void BM_Judder(benchmark::State& state) {
  const double frame = 1.0 / static_cast<double>(state.range(0));
  // The stretch measured: after the start (the bike is under way) until the ride's twentieth
  // second, frames where the bike goes at least this fast (a crawl divides by nearly nothing).
  constexpr double kFrom = 2, kUntil = 20;
  constexpr double kMinSpeed = 2;
  std::vector<double> drawn, stepped;
  for (auto _ : state) {
    drawn.clear();
    stepped.clear();
    flbench::BenchGame g("flipline-judder-bench-");
    fl::Runtime& rt = *g.rt;
    GameOptions game;
    game.headless = true;
    game.display = false;
    game.audio = false;
    game.level = 1;
    game.autopilot = true;
    game.autopilotStay = true;
    InstallGame(rt, nullptr, game);
    rt.LoadSceneNow(rt.Build().IndexOf("LevelRunner"));
    double lastDrawn = 0, lastStepped = 0;
    bool have = false;
    while (rt.Time() < kUntil) {
      rt.Frame(frame);
      Motorcycle_Controller* bike = rt.FindObjectOfType<Motorcycle_Controller>();
      fl::RigidBody* body = bike ? bike->body.Get() : nullptr;
      if (!body) {
        have = false;
        continue;
      }
      const double x = body->GetTransform().DrawnPosition().x, xs = body->GetTransform().Position().x;
      const double v = body->Velocity().x;
      if (have && rt.Time() >= kFrom && std::fabs(v) >= kMinSpeed) {
        drawn.push_back((x - lastDrawn) / (v * frame));
        stepped.push_back((xs - lastStepped) / (v * frame));
      }
      lastDrawn = x;
      lastStepped = xs;
      have = true;
    }
  }
  state.counters["frames"] = static_cast<double>(drawn.size());
  state.counters["drawn_cv_pct"] = 100 * Variation(drawn);
  state.counters["stepped_cv_pct"] = 100 * Variation(stepped);
}
BENCHMARK(BM_Judder)->Arg(60)->Arg(144)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
