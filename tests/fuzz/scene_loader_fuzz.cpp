// Templates, scenes and the build list as the data folder holds them: any JSON. A bad file must
// end in LoadError (naming file and field), never a crash, and a failed build leaves nothing.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "game/GameComponents.h"
#include "game/GameSetup.h"
#include "platform/core/BuildList.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"

namespace {
const std::filesystem::path& Folder() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("flipline-fuzz-scene-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d / "player");
    return d;
  }();
  return dir;
}

void BuildObject(const fl::Json& node) {
  fl::RuntimeOptions options;
  options.gameDataDir = FLIPLINE_SOURCE_DATA_DIR;  // fuzzed nodes may name the game's real templates
  options.playerDir = Folder() / "player";
  fl::Runtime rt(options);
  rt.Log().SetPrintLevel(fl::LogLevel::Off);
  RegisterGameComponents(rt.Registry());
  AddGamePhysics(rt);
  try {
    fl::SceneObject* o = fl::SceneLoader::BuildNode(rt, node, "fuzz.json", nullptr);
    if (!o) __builtin_trap();
    rt.Destroy(o);
  } catch (const fl::LoadError&) {
  }
}

void ReadBuildList(const std::uint8_t* data, std::size_t size) {
  if (std::FILE* f = std::fopen((Folder() / "build.json").c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  try {
    fl::BuildList list = fl::BuildList::Load(Folder());
    for (const auto& scene : list.Scenes()) (void)list.IndexOf(scene.name);
    for (const auto& name : list.Layers()) (void)list.LayerIndex(name);
  } catch (const fl::LoadError&) {
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks what the rest is: an object node, or the build list.
  if (data[0] == 'B') {
    ReadBuildList(data + 1, size - 1);
    return 0;
  }
  fl::Json node = fl::Json::parse(data + 1, data + size, nullptr, false);
  if (node.is_discarded()) return 0;
  BuildObject(node);
  return 0;
}
