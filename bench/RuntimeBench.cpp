// The runtime's own cost: one frame of a scene with 1,000 behaviours, placing a template of 200
// objects, and destroying 80,000 objects at once (a scene unload or the end of the game; the
// budget is 100 ms).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/ClassBuilder.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/TemplateLibrary.h"

namespace {

// A light load for the benchmarks: each update does one multiply and one add, so the times mostly
// show what the runtime spends on reaching the behaviours.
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
  // One frame runs off the clock first, so whatever a first frame does for the 1,000 new
  // behaviours stays out of the measured frames.
  rt.Frame(1.0 / 60.0);
  for (auto _ : state) rt.Frame(1.0 / 60.0);
  // One item is one behaviour in one frame, so the reported rate is behaviours per second, not
  // frames.
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameWith1000Behaviours);

void BM_PlaceTemplateOf200Objects(benchmark::State& state) {
  fl::Runtime rt(Options());
  rt.Log().SetPrintLevel(fl::LogLevel::Off);
  // The template names its component by the text "Spinner", so the class is registered before a
  // copy is placed.
  rt.Registry().Register<Spinner>();
  fl::Json children = fl::Json::array();
  // 199 children plus the template's own root make the 200 objects. For i = 3 the child is "Part3"
  // at x = 1.5 with speed 3.
  for (int i = 0; i < 199; ++i)
    children.push_back({{"name", "Part" + std::to_string(i)},
                        {"position", {i * 0.5, 0, 0}},
                        {"components", {{{"type", "Spinner"}, {"speed", i}}}}});
  rt.Templates().Put("Big", {{"name", "Big"}, {"children", children}});
  for (auto _ : state) {
    fl::SceneObject* o = rt.Instantiate("Big");
    benchmark::DoNotOptimize(o);
    // Destroying the copy and running a frame are kept off the clock, so only Instantiate is timed
    // and copies are not left to pile up from one pass to the next.
    state.PauseTiming();
    rt.Destroy(o);
    rt.Frame(1.0 / 60.0);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PlaceTemplateOf200Objects);

// 80,000 objects: 20,000 siblings under one holder (they leave one child list) and 20,000
// roots of three objects each, every grandchild with a behaviour.
void BM_Destroy80kObjects(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    // Every pass needs a fresh runtime, because the timed part uses up the objects. Building them
    // is not timed.
    auto rt = std::make_unique<fl::Runtime>(Options());
    rt->Log().SetPrintLevel(fl::LogLevel::Off);
    fl::SceneObject* holder = rt->CreateObject("holder");
    std::vector<fl::SceneObject*> doomed;
    for (int i = 0; i < 20000; ++i) doomed.push_back(rt->CreateObject("sibling", &holder->GetTransform()));
    for (int i = 0; i < 20000; ++i) {
      fl::SceneObject* root = rt->CreateObject("root");
      fl::SceneObject* child = rt->CreateObject("child", &root->GetTransform());
      rt->CreateObject("grandchild", &child->GetTransform())->AddComponent<Spinner>();
      // Only the root goes on the list, so the total relies on its child and grandchild going with
      // it: 40,000 Destroy calls stand for 20,000 + 3 x 20,000 = 80,000 objects.
      doomed.push_back(root);
    }
    rt->Frame(1.0 / 60.0);
    state.ResumeTiming();
    for (fl::SceneObject* o : doomed) rt->Destroy(o);
    // The frame after the Destroy calls belongs to the measured cost, so work that the runtime
    // puts off until then is counted too.
    rt->Frame(1.0 / 60.0);
    benchmark::DoNotOptimize(rt->AllObjects().size());
    state.PauseTiming();
    // The runtime is torn down while the clock is stopped; otherwise its destructor would be added
    // to the time.
    rt.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 80000);
}
// Shown in milliseconds, to compare directly with the 100 ms budget.
BENCHMARK(BM_Destroy80kObjects)->Unit(benchmark::kMillisecond);

}  // namespace
