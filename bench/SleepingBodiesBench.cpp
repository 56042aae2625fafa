// Cost of a frame with many props asleep: 1,000 crates settled on a flat floor, none of them
// touched again. A frame here is one physics step plus what the runtime does around it, so the
// figure is what a level's resting props cost each step; Bullet's own bookkeeping of sleeping
// objects is part of it. BM_SleepingCratesBulletAlone is the same floor and crates in a bare
// Bullet world set up as the game's is: a step of Bullet on its own, for comparison.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "BenchScene.h"
#include "platform/core/BuildList.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace {

using fl::Json;

// A runtime holding a flat floor and a grid of crates, built in the constructor and then only
// stepped. The crates are unit boxes 2 apart, resting on the floor with a gap of 1 between
// neighbours, so no crate can wake another by contact.
struct Crates {
  Crates(const std::filesystem::path& player, int count) : rt(Options(player)) {
    rt.Log().SetPrintLevel(fl::LogLevel::Off);
    fl::RegisterPhysicsComponents(rt.Registry());
    world = &fl::AddPhysicsModule(rt);
    rt.Build() = fl::BuildList::Load(FLIPLINE_SOURCE_DATA_DIR);
    const int perRow = 50;
    // Rounded up so that a part-filled last row still gets floor under it: 1,000 crates make 20
    // rows, 120 make 3.
    const int rows = (count + perRow - 1) / perRow;
    // The floor's top lies at y = 0 and it reaches past the grid on every side. With 20 rows it
    // spans x from -5 to 105 and z from -5 to 45, while crate centres end at 98 and 38.
    Spawn({{"name", "Floor"},
           {"layer", "Ground"},
           {"position", {perRow, -0.5, rows}},
           {"components", {{{"type", "BoxCollider"}, {"size", {perRow * 2 + 10, 1, rows * 2 + 10}}}}}});
    for (int i = 0; i < count; ++i) {
      // The column comes from the remainder and the row from the integer division: crate 123 is
      // column 23 of row 2, at x = 46, z = 4.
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
  // Static because it runs in the initializer of rt, before the other members exist.
  static fl::RuntimeOptions Options(const std::filesystem::path& player) {
    return flbench::SceneOptions(player);
  }
  fl::SceneObject* Spawn(const Json& node) { return flbench::SpawnNode(rt, node); }
  int Awake() const {
    int n = 0;
    for (const fl::RigidBody* c : crates) n += c->IsSleeping() ? 0 : 1;
    return n;
  }

  // Declared first: world and crates point at things that belong to this runtime.
  fl::Runtime rt;
  fl::PhysicsWorld* world = nullptr;
  std::vector<fl::RigidBody*> crates;
};

void BM_SleepingCrates(benchmark::State& state) {
  const auto player =
      std::filesystem::temp_directory_path() / ("flipline-sleep-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(player);
  {
    // The inner block ends the runtime before its player folder is deleted.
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
      // The library takes seconds, the counters microseconds: 0.00005 s is kept as 50.
      state.SetIterationTime(took.count());
      micros.push_back(took.count() * 1e6);
    }
    state.counters["frame_median_us"] = flbench::Percentile(micros, 0.5);
    state.counters["frame_p99_us"] = flbench::Percentile(micros, 0.99);
    // Counted again after the measured frames: anything but 0 means crates woke and the times
    // include their simulation.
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

void BM_SleepingCratesBulletAlone(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  broadphase.m_deferedcollide = true;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity({0, -9.81f, 0});
  // Bullet otherwise recomputes the bounding box of every object each step, sleeping ones
  // included.
  world.setForceUpdateAllAabbs(false);
  const int perRow = 50, rows = (count + perRow - 1) / perRow;
  // Bullet's box takes half extents: for 20 rows, 55 x 0.5 x 25 is the same 110 x 1 x 50 floor as
  // in Crates.
  btBoxShape floorShape({(perRow * 2 + 10) * 0.5f, 0.5f, (rows * 2 + 10) * 0.5f});
  btRigidBody floor(0, nullptr, &floorShape);
  // Placed before it is added, since a static body's bounding box is not refreshed by later steps
  // here.
  floor.getWorldTransform().setOrigin({static_cast<float>(perRow), -0.5f, static_cast<float>(rows)});
  world.addRigidBody(&floor);
  btBoxShape box({0.5f, 0.5f, 0.5f});
  std::vector<std::unique_ptr<btCompoundShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> crates;
  for (int i = 0; i < count; ++i) {
    // Each body a compound of its colliders, as the game builds them.
    auto shape = std::make_unique<btCompoundShape>();
    shape->addChildShape(btTransform::getIdentity(), &box);
    btVector3 inertia;
    // Must follow addChildShape, as the inertia is worked out from the compound's children.
    shape->calculateLocalInertia(5, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(5, nullptr, shape.get(), inertia);
    info.m_startWorldTransform.setOrigin(
        {2.0f * static_cast<float>(i % perRow), 0.5f, 2.0f * static_cast<float>(i / perRow)});
    auto body = std::make_unique<btRigidBody>(info);
    world.addRigidBody(body.get());
    // Moving the pointer leaves the shape at its address, which the body holds. The shapes vector
    // is declared before crates, so the bodies are destroyed first.
    shapes.push_back(std::move(shape));
    crates.push_back(std::move(body));
  }
  auto awake = [&] {
    int n = 0;
    for (const auto& c : crates) n += c->isActive() ? 1 : 0;
    return n;
  };
  // With 0 substeps Bullet advances by exactly the time given, in one step. 400 steps are 8
  // simulated seconds, well over the two seconds of rest needed.
  for (int i = 0; i < 400 && awake() > 0; ++i) world.stepSimulation(0.02f, 0);
  if (awake() > 0) {
    // No return here, so the removals at the end run in this case too.
    state.SkipWithError("the crates did not fall asleep");
  } else {
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
      const auto start = std::chrono::steady_clock::now();
      world.stepSimulation(0.02f, 0);
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
      state.SetIterationTime(took.count());
      micros.push_back(took.count() * 1e6);
    }
    state.counters["step_median_us"] = flbench::Percentile(micros, 0.5);
  }
  // The bodies are declared after the world and so destroyed before it; left in, the world's
  // destructor would reach freed objects.
  for (auto& c : crates) world.removeRigidBody(c.get());
  world.removeRigidBody(&floor);
}
BENCHMARK(BM_SleepingCratesBulletAlone)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(2000);

}  // namespace
