#pragma once
// Building blocks of the in-process physics benchmarks: a runtime on the game's data with a
// player folder of the benchmark's own, and an object built from a scene node and brought to life.

#include <filesystem>

#include "platform/core/JsonReader.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneObject.h"

namespace flbench {

inline fl::RuntimeOptions SceneOptions(const std::filesystem::path& player) {
  fl::RuntimeOptions o;
  o.gameDataDir = FLIPLINE_SOURCE_DATA_DIR;
  o.playerDir = player;
  return o;
}

template <typename Node>
fl::SceneObject* SpawnNode(fl::Runtime& rt, const Node& node) {
  fl::SceneObject* o = fl::SceneLoader::BuildNode(rt, node, "bench", nullptr);
  rt.BringToLife(*o);
  return o;
}

}  // namespace flbench
