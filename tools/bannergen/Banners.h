#pragma once
// The sample promotion banners: one stylised picture per game of the maker, drawn as a wide main
// banner (512 x 128) and a square backscreen tile (256 x 256).

#include <filesystem>
#include <string>
#include <vector>

namespace bannergen {

struct Game {
  std::string id;  // file names: <id>_main.png and <id>_tile.png
};

const std::vector<Game>& Games();

// Writes both pictures of every game into dir; false when a file could not be written.
bool WriteBanners(const std::filesystem::path& dir);

}  // namespace bannergen
