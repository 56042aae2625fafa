#pragma once
// The course ground's textures, one per look (meadow, desert, night, snow): the band of the
// ground's front face under its surface line, 384 x 192 pixels for 6 m by 3 m, repeating
// across its width. From the top: the lip (grass, gravel or snow) with a ragged lower edge,
// dirt with specks and pebbles, darker strata, and at the bottom one plain colour that the
// face below the band carries on in (the level scripts give the ground that colour).

#include <filesystem>

namespace assetgen {

// Writes ground_meadow.png, ground_desert.png, ground_night.png and ground_snow.png into dir
// (data/textures); false when a file could not be written.
bool WriteGroundTextures(const std::filesystem::path& dir);

}  // namespace assetgen
