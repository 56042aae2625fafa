// The runtime's own cost: one frame of a scene with 1,000 behaviours, and placing a template
// of 200 objects.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/core/ClassBuilder.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/TemplateLibrary.h"

namespace {

class Spinner : public fl::Behaviour {
  FL_COMPONENT(Spinner)

 public:
  static void Describe(fl::ClassBuilder<Spinner>& c) { c.Field("speed", &Spinner::speed); }
  float speed = 90;
  float angle = 0;
  void Update() override { angle += speed * Rt().DeltaTime(); }
  void FixedUpdate() override { angle -= 0.001f; }
};

fl::RuntimeOptions Options() {
  fl::RuntimeOptions o;
  o.gameDataDir = std::filesystem::temp_directory_path();
  o.playerDir = std::filesystem::temp_directory_path();
  return o;
}

void BM_FrameWith1000Behaviours(benchmark::State& state) {
  fl::Runtime rt(Options());
  rt.Log().SetPrintLevel(fl::LogLevel::Off);
  for (int i = 0; i < 1000; ++i) rt.CreateObject("spinner")->AddComponent<Spinner>();
  rt.Frame(1.0 / 60.0);
  for (auto _ : state) rt.Frame(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameWith1000Behaviours);

void BM_PlaceTemplateOf200Objects(benchmark::State& state) {
  fl::Runtime rt(Options());
  rt.Log().SetPrintLevel(fl::LogLevel::Off);
  rt.Registry().Register<Spinner>();
  fl::Json children = fl::Json::array();
  for (int i = 0; i < 199; ++i)
    children.push_back({{"name", "Part" + std::to_string(i)},
                        {"position", {i * 0.5, 0, 0}},
                        {"components", {{{"type", "Spinner"}, {"speed", i}}}}});
  rt.Templates().Put("Big", {{"name", "Big"}, {"children", children}});
  for (auto _ : state) {
    fl::SceneObject* o = rt.Instantiate("Big");
    benchmark::DoNotOptimize(o);
    state.PauseTiming();
    rt.Destroy(o);
    rt.Frame(1.0 / 60.0);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PlaceTemplateOf200Objects);

}  // namespace
