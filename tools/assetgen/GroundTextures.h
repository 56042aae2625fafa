#pragma once
// The course ground's textures, one per look (meadow, desert, night, snow). Each picture is an
// atlas of 384 x 512 pixels at 64 pixels per metre, tiling across its width (6 m):
//   rows   0..319  the front face: the lip (grass, gravel or snow) over dirt, strata deeper down,
//                  5 m from the surface line (row 0) down, fading into the deep colour;
//   rows 320..343  the deep colour alone, for the front face further down;
//   rows 344..511  the top face seen from above, front edge (row 352) to back edge (row 511),
//                  with a few rows above it repeating its first row.
// The game's ground strip maps its texture coordinates onto these rows (MeshBuilder::GroundStrip).

#include <filesystem>

namespace assetgen {

// Writes ground_meadow.png, ground_desert.png, ground_night.png and ground_snow.png into dir
// (data/textures); false when a file could not be written.
bool WriteGroundTextures(const std::filesystem::path& dir);

}  // namespace assetgen
