// assetgen: writes the game's generated sounds and pictures.
//   assetgen [DATA_DIR]   (default: the source tree's data folder)
// Output goes to DATA_DIR/sounds, DATA_DIR/textures and DATA_DIR/meshes. The generators are seeded, so
// running it again without changes gives the same files.

#include <cstdio>
#include <filesystem>
#include <string_view>

#include "BikeMeshes.h"
#include "GroundTextures.h"
#include "PropMeshes.h"
#include "Sounds.h"
#include "Textures.h"

int main(int argc, char** argv) {
  if (argc > 2 ||
      (argc == 2 && (std::string_view(argv[1]) == "-h" || std::string_view(argv[1]) == "--help"))) {
    std::fprintf(stderr, "usage: assetgen [DATA_DIR]\n");
    return argc > 2 ? 2 : 0;
  }
  const std::filesystem::path data =
      argc == 2 ? std::filesystem::path(argv[1]) : std::filesystem::path(ASSETGEN_DATA_DIR);
  bool ok = assetgen::WriteSounds(data / "sounds");
  ok = assetgen::WriteTextures(data / "textures") && ok;
  ok = assetgen::WriteGroundTextures(data / "textures") && ok;
  ok = assetgen::WriteBikeMeshes(data / "meshes") && ok;
  ok = assetgen::WritePropMeshes(data / "meshes") && ok;
  std::printf("assetgen: wrote %s, %s and %s\n", (data / "sounds").string().c_str(),
              (data / "textures").string().c_str(), (data / "meshes").string().c_str());
  return ok ? 0 : 1;
}
