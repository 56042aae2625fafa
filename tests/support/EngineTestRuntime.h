#pragma once
// A runtime for the engine's own tests: a temporary player folder, the game's data folder (or
// one the test makes), the engine's components registered (core, physics, drawing, audio) and
// the physics module with the build list's layer rules, and helpers to build objects from JSON
// and run frames or game seconds. It needs nothing of the game; support/TestRuntime.h adds the
// game's components for the game's tests.

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>

#include "platform/audio/AudioComponents.h"
#include "platform/core/BuildList.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/CoreComponents.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/PresentationComponents.h"

namespace fltest {

inline std::filesystem::path MakeTempDir(const std::string& tag) {
  static std::atomic<int> counter{0};
  auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  auto base = std::filesystem::temp_directory_path() /
              ("flipline-test-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(stamp) + "-" +
               std::to_string(counter++));
  std::filesystem::create_directories(base);
  return base;
}

class EngineTestRuntime {
 public:
  using Registrar = void (*)(fl::ComponentRegistry&);
  static void RegisterEngineComponents(fl::ComponentRegistry& registry) {
    fl::RegisterCoreComponents(registry);
    fl::RegisterPhysicsComponents(registry);
    RegisterPresentationComponents(registry);
    fl::RegisterAudioComponents(registry);
  }

  explicit EngineTestRuntime(std::filesystem::path gameDataDir = FLIPLINE_SOURCE_DATA_DIR,
                             Registrar registrar = &RegisterEngineComponents)
      : playerDir_(MakeTempDir("player")), rt_(MakeOptions(gameDataDir, playerDir_)) {
    rt_.Log().SetPrintLevel(fl::LogLevel::Off);
    registrar(rt_.Registry());
    std::error_code ec;
    if (std::filesystem::exists(gameDataDir / "build.json", ec)) {
      try {
        rt_.Build() = fl::BuildList::Load(gameDataDir);
      } catch (...) {
      }
    }
    fl::PhysicsWorld& physics = fl::AddPhysicsModule(rt_);
    for (const auto& [a, b] : rt_.Build().IgnoredLayerPairs()) physics.IgnoreLayerCollision(a, b, true);
  }
  ~EngineTestRuntime() {
    std::error_code ec;
    std::filesystem::remove_all(playerDir_, ec);
  }

  fl::Runtime& rt() { return rt_; }
  fl::Runtime* operator->() { return &rt_; }
  const std::filesystem::path& PlayerDir() const { return playerDir_; }

  // Builds and brings to life one object tree written in the data format.
  fl::SceneObject* Build(const fl::Json& node, fl::Transform* parent = nullptr) {
    fl::SceneObject* o = fl::SceneLoader::BuildNode(rt_, node, "test", parent);
    rt_.BringToLife(*o);
    return o;
  }
  void Frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) rt_.Frame(dt);
  }
  // Runs whole frames of 1/60 s until `seconds` of game time have passed.
  void Seconds(double seconds) {
    double end = rt_.Time() + seconds - 1e-9;
    while (rt_.Time() < end) rt_.Frame(1.0 / 60.0);
  }

 private:
  static fl::RuntimeOptions MakeOptions(const std::filesystem::path& data,
                                        const std::filesystem::path& player) {
    fl::RuntimeOptions o;
    o.gameDataDir = data;
    o.playerDir = player;
    return o;
  }
  std::filesystem::path playerDir_;
  fl::Runtime rt_;
};

}  // namespace fltest
