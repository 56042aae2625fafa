// bannergen: writes the sample promotion banners.
//   bannergen [DATA_DIR]   (default: the source tree's data folder)
// Output goes to DATA_DIR/promo/img. The pictures are drawn from shapes only, so a run without
// changes gives the same files.

#include <cstdio>
#include <filesystem>
#include <string_view>

#include "Banners.h"

int main(int argc, char** argv) {
  if (argc > 2 ||
      (argc == 2 && (std::string_view(argv[1]) == "-h" || std::string_view(argv[1]) == "--help"))) {
    std::fprintf(stderr, "usage: bannergen [DATA_DIR]\n");
    return argc > 2 ? 2 : 0;
  }
  const std::filesystem::path data =
      argc == 2 ? std::filesystem::path(argv[1]) : std::filesystem::path(BANNERGEN_DATA_DIR);
  const std::filesystem::path dir = data / "promo" / "img";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const bool ok = bannergen::WriteBanners(dir);
  std::printf("bannergen: wrote %s\n", dir.string().c_str());
  return ok ? 0 : 1;
}
