#pragma once
// A runtime for the game's tests: the engine's test runtime (support/EngineTestRuntime.h) with
// every game component registered as well.

#include <filesystem>

#include "game/GameComponents.h"
#include "support/EngineTestRuntime.h"

namespace fltest {

class TestRuntime : public EngineTestRuntime {
 public:
  explicit TestRuntime(std::filesystem::path gameDataDir = FLIPLINE_SOURCE_DATA_DIR)
      : EngineTestRuntime(std::move(gameDataDir), &RegisterGameComponents) {}
};

}  // namespace fltest
