#pragma once
// The game's generated pictures: buttons, icons, the tutorial picture, the title plate and
// the application icon.

#include <filesystem>

namespace assetgen {

// Writes every picture into dir (data/textures); false when a file could not be written.
bool WriteTextures(const std::filesystem::path& dir);

}  // namespace assetgen
