// Cost of one physics step of a riding bike: 16 bodies (chassis, forks, wheels, the rider's
// hips, torso, hands and feet, five loose props by the start) and 10 joints on a long bumpy ground strip,
// with the throttle held so nothing falls asleep. Run with repetitions for the median and p99.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchScene.h"
#include "platform/core/BuildList.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace {

using fl::Json;

// Leaves a body free to move in x and y and to turn about z only. Part gives this to the rig and
// the props alike, so the ride stays in one plane.
const Json kPlane = Json::array({"FreezePositionZ", "FreezeRotationX", "FreezeRotationY"});

// Builds the JSON node for one simulated part. bodyExtra is merged after the defaults, so a key it
// repeats wins; a null joint adds no component, which is how the chassis and the props go without
// one.
Json Part(const std::string& name, const std::string& layer, fl::Vector3 at, float mass, Json collider,
          Json joint = nullptr, Json bodyExtra = Json::object()) {
  Json body = {{"type", "RigidBody"}, {"mass", mass}, {"constraints", kPlane}};
  body.update(bodyExtra);
  Json components = Json::array({body, collider});
  if (!joint.is_null()) components.push_back(joint);
  return {{"name", name}, {"layer", layer}, {"position", {at.x, at.y, at.z}}, {"components", components}};
}

Json Box(fl::Vector3 size) { return {{"type", "BoxCollider"}, {"size", {size.x, size.y, size.z}}}; }
Json Ball(float r) { return {{"type", "SphereCollider"}, {"radius", r}}; }
Json Capsule(float r, float h) { return {{"type", "CapsuleCollider"}, {"radius", r}, {"height", h}}; }
// A limit of 0 leaves the hinge free to spin, as the wheels need. A positive one is symmetric: 10
// on the front fork gives min -10 and max 10.
Json Hinge(const std::string& to, fl::Vector3 anchor, float limit = 0) {
  Json h = {{"type", "HingeJoint"}, {"connectedBody", to}, {"anchor", {anchor.x, anchor.y, anchor.z}}};
  if (limit > 0) h.update({{"useLimits", true}, {"limits", {{"min", -limit}, {"max", limit}}}});
  return h;
}

// Eleven parts, 47 mass units together. Each one except the chassis brings a single joint to a
// part listed before it, which makes the ten joints; the five props bring the bodies to 16.
Json Rig() {
  const Json wheel = {{"collisionDetection", "continuous"}, {"maxAngularVelocity", 60}};
  Json parts = Json::array({
      Part("Chassis", "Motorcycle", {0, 1.0f, 0}, 10, Box({1.6f, 0.4f, 0.4f})),
      Part("FrontFork", "Motorcycle", {0.7f, 0.7f, 0}, 2, Box({0.15f, 0.6f, 0.15f}),
           Hinge("Chassis", {0, 0.3f, 0}, 10)),
      Part("RearFork", "Motorcycle", {-0.5f, 0.55f, 0}, 2, Box({0.6f, 0.15f, 0.15f}),
           Hinge("Chassis", {0.3f, 0, 0}, 15)),
      Part("FrontWheel", "Motorcycle", {0.8f, 0.35f, 0}, 1.5f, Ball(0.35f), Hinge("FrontFork", {}), wheel),
      Part("RearWheel", "Motorcycle", {-0.8f, 0.35f, 0}, 1.5f, Ball(0.35f), Hinge("RearFork", {}), wheel),
      Part("Hips", "Ragdoll", {-0.2f, 1.5f, 0}, 8, Ball(0.15f),
           {{"type", "DriveJoint"}, {"connectedBody", "Chassis"}, {"spring", 3000}, {"damper", 100}}),
      Part("Torso", "Ragdoll", {-0.1f, 1.95f, 0}, 15, Capsule(0.15f, 0.6f), Hinge("Hips", {0, -0.3f, 0}, 30)),
      Part("LeftHand", "Ragdoll", {0.4f, 1.55f, 0.1f}, 1.5f, Capsule(0.05f, 0.4f),
           Hinge("Chassis", {0, -0.2f, 0})),
      Part("RightHand", "Ragdoll", {0.4f, 1.55f, -0.1f}, 1.5f, Capsule(0.05f, 0.4f),
           Hinge("Chassis", {0, -0.2f, 0})),
      Part("LeftFoot", "Ragdoll", {0, 0.95f, 0.1f}, 2, Capsule(0.06f, 0.4f), Hinge("Chassis", {0, -0.2f, 0})),
      Part("RightFoot", "Ragdoll", {0, 0.95f, -0.1f}, 2, Capsule(0.06f, 0.4f),
           Hinge("Chassis", {0, -0.2f, 0})),
  });
  // The root has no body of its own. Scene looks parts up by path, such as Motorcycle/RearWheel,
  // so a name changed here has to change there too.
  return {{"name", "Motorcycle"}, {"children", parts}};
}

Json Ground() {
  // Bumps with a period of 40 m, so the rig can be moved back by whole periods.
  Json points = Json::array();
  // A point every 2 m puts 20 points in each 40 m bump, so the straight pieces between points
  // repeat exactly as well. A new spacing or period must still divide the 1480 m jump in
  // KeepOnTheStrip.
  for (int x = -20; x <= 2000; x += 2) points.push_back({x, 0.3 * std::sin(2 * 3.14159265358979 * x / 40.0)});
  return {{"name", "Ground"},
          {"layer", "Ground"},
          {"components", {{{"type", "GroundStrip"}, {"points", points}}}}};
}

struct Scene {
  explicit Scene(const std::filesystem::path& player) : rt(Options(player)) {
    rt.Log().SetPrintLevel(fl::LogLevel::Off);
    fl::RegisterPhysicsComponents(rt.Registry());
    world = &fl::AddPhysicsModule(rt);
    rt.Build() = fl::BuildList::Load(FLIPLINE_SOURCE_DATA_DIR);
    Spawn(Ground());
    for (int i = 0; i < 5; ++i) {
      // Loose props by the start: they settle and sleep, as most of a level's props do.
      Json prop = Part("Prop" + std::to_string(i), "Props", {-4.0f - 3 * i, 1, 0}, 5, Box({1, 1, 1}));
      Spawn(prop);
    }
    root = Spawn(Rig());
    const int bike = rt.NameToLayer("Motorcycle"), rider = rt.NameToLayer("Ragdoll");
    world->IgnoreLayerCollision(bike, rider);
    world->IgnoreLayerCollision(bike, bike);
    rear = rt.Find("Motorcycle/RearWheel")->GetComponent<fl::RigidBody>();
    chassis = rt.Find("Motorcycle/Chassis")->GetComponent<fl::RigidBody>();
  }
  static fl::RuntimeOptions Options(const std::filesystem::path& player) {
    return flbench::SceneOptions(player);
  }
  fl::SceneObject* Spawn(const Json& node) { return flbench::SpawnNode(rt, node); }
  void Step() {
    rear->AddTorque({0, 0, -1.2f}, fl::ForceMode::Impulse);
    world->PhysicsStep(rt, 0.02f);
  }
  // Far along the strip: back by whole bump periods, keeping the motion.
  void KeepOnTheStrip() {
    if (chassis->Position().x < 1500) return;
    fl::Transform& t = root->GetTransform();
    t.SetPosition(t.Position() - fl::Vector3{1480, 0, 0});
  }

  fl::Runtime rt;
  fl::PhysicsWorld* world = nullptr;
  fl::SceneObject* root = nullptr;
  fl::RigidBody* rear = nullptr;
  fl::RigidBody* chassis = nullptr;
};

void BM_PhysicsStepOfRidingBike(benchmark::State& state) {
  const auto player =
      std::filesystem::temp_directory_path() / ("flipline-physics-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(player);
  {
    // The inner block ends the scene, and the runtime with it, before the player folder is
    // removed.
    Scene scene(player);
    // 100 steps of 0.02 s are two simulated seconds, left out of the figures.
    for (int i = 0; i < 100; ++i) scene.Step();  // settle on the ground and get going
    std::vector<double> micros;
    // Reserved up front so that the list does not grow between measured steps.
    micros.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
      const auto start = std::chrono::steady_clock::now();
      scene.Step();
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
      state.SetIterationTime(took.count());
      micros.push_back(took.count() * 1e6);
      // The step's time is already taken by hand; the pause keeps the move out of the library's
      // own clocks too.
      state.PauseTiming();
      scene.KeepOnTheStrip();
      state.ResumeTiming();
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
      state.counters["step_median_us"] = micros[micros.size() / 2];
      // With 2000 steps this is index 1980 of the sorted times, so 19 steps were as slow or
      // slower.
      state.counters["step_p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    }
    state.counters["bodies"] = scene.world->BodyCount();
    state.counters["joints"] = scene.world->JointCount();
    state.counters["speed_mps"] = scene.chassis->Velocity().x;  // the bike is riding, not lying still
    state.counters["chassis_y"] = scene.chassis->Position().y;
  }
  std::filesystem::remove_all(player);
}
// Each repetition runs the function anew with a fresh scene, settled again, and then rides 2000
// steps, or 40 simulated seconds.
BENCHMARK(BM_PhysicsStepOfRidingBike)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(2000)
    ->Repetitions(10)
    ->ComputeStatistics("p99",
                        [](const std::vector<double>& v) {
                          // This p99 is taken over the repetitions, not over single steps: for ten
                          // values the index is 10 * 99 / 100 = 9, the largest. The step_p99_us
                          // counter is the one that looks at single steps.
                          std::vector<double> s(v);
                          std::sort(s.begin(), s.end());
                          return s[std::min(s.size() - 1, s.size() * 99 / 100)];
                        })
    ->DisplayAggregatesOnly(true);

}  // namespace
