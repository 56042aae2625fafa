#pragma once
// The props that stand around the courses: trees, bushes, rocks and fences on the meadow;
// cacti, mesas and drums in the desert; lamp posts, cones, power poles and billboards in the
// night quarry; pines, snowmen and ski fences in the snow; the crowd, flags and banner at the
// finish; and the foreground tufts, stones and posts. Each is a flat-shaded model standing
// with its base at y = 0 around x = 0, z = 0, facing the camera (-z).

#include <filesystem>

namespace assetgen {

// Writes every prop into dir (data/meshes) as prop_NAME.json; false when a file could not be
// written.
bool WritePropMeshes(const std::filesystem::path& dir);

}  // namespace assetgen
