#pragma once
// The bike's and the rider's models: frame, tank, seat, plastics, exhaust, fork, swingarm,
// shock, wheels, and the rider's helmet, torso, arms and legs. Each model is drawn in the space
// of the body that carries it in the Motorcycle template (tools/levels/make_bike.py), so the
// parts follow the suspension and the ragdoll.

#include <filesystem>

namespace assetgen {

// Writes data/meshes/bike_*.json and rider_*.json into dir; false when a file could not be
// written.
bool WriteBikeMeshes(const std::filesystem::path& dir);

}  // namespace assetgen
