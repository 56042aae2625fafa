// Templates, scenes and the build list as the data folder holds them: any JSON. A bad file must
// end in LoadError (naming file and field), never a crash, and a failed build leaves nothing.
// Inputs reach the loaders' limits (nesting, object counts) as they stand: scripts/fuzz allows
// inputs long enough for both.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "game/GameComponents.h"
#include "game/GameSetup.h"
#include "platform/core/BuildList.h"
#include "platform/core/DataFile.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"

namespace {
const std::filesystem::path& Folder() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("flipline-fuzz-scene-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d / "player");
    // Scene files read from this folder may place the game's real templates.
    std::error_code ec;
    std::filesystem::create_directory_symlink(std::filesystem::path(FLIPLINE_SOURCE_DATA_DIR) / "templates",
                                              d / "templates", ec);
    return d;
  }();
  return dir;
}

std::unique_ptr<fl::Runtime> MakeRuntime(const std::filesystem::path& dataDir) {
  fl::RuntimeOptions options;
  options.gameDataDir = dataDir;
  options.playerDir = Folder() / "player";
  auto rt = std::make_unique<fl::Runtime>(options);
  rt->Log().SetPrintLevel(fl::LogLevel::Off);
  RegisterGameComponents(rt->Registry());
  AddGamePhysics(*rt);
  return rt;
}

void BuildObject(const fl::Json& node) {
  auto made = MakeRuntime(FLIPLINE_SOURCE_DATA_DIR);  // fuzzed nodes may name the game's real templates
  fl::Runtime& rt = *made;
  try {
    fl::SceneObject* o = fl::SceneLoader::BuildNode(rt, node, "fuzz.json", nullptr);
    if (!o) __builtin_trap();
    rt.Destroy(o);
  } catch (const fl::LoadError&) {
  }
}

// A whole scene file read from the data folder, as the game reads one.
void BuildSceneFile(const std::uint8_t* data, std::size_t size) {
  if (std::FILE* f = std::fopen((Folder() / "fuzz.json").c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  auto rt = MakeRuntime(Folder());
  const std::size_t before = rt->AllObjects().size();
  try {
    for (fl::SceneObject* o : fl::SceneLoader::BuildScene(*rt, "fuzz.json")) rt->Destroy(o);
  } catch (const fl::LoadError&) {
    if (rt->AllObjects().size() != before) __builtin_trap();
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
  // The first byte picks what the rest is: the build list, a scene file, or an object node.
  if (data[0] == 'B') {
    ReadBuildList(data + 1, size - 1);
    return 0;
  }
  if (data[0] == 'S') {
    BuildSceneFile(data + 1, size - 1);
    return 0;
  }
  // Parsed as the loaders parse data files, within their nesting limit.
  fl::Json node;
  std::string error;
  if (!fl::DataFile::ParseJson(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), node,
                               error))
    return 0;
  BuildObject(node);
  return 0;
}
