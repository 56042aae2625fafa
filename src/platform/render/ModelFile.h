#pragma once
// Reads a model: the triangles of a shape made by the asset tool (a bike's frame, a tree), each
// with its own colour and optionally texture coordinates, as JSON:
//   {"convex": false,
//    "colors": ["#rrggbb", "#rrggbbaa", ...],
//    "triangles": [[ax, ay, az, bx, by, bz, cx, cy, cz, colorIndex], ...],
//    "uv": [[ua, va, ub, vb, uc, vc], ...]}        (optional, one per triangle)
// Corners are wound so that Cross(b - a, c - a) points out of the shape.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/ClassInfo.h"
#include "platform/render/MeshBuilder.h"

namespace fl {

class ModelFile {
 public:
  // Largest model file read.
  static constexpr std::size_t kMaxBytes = 4 * 1024 * 1024;

  // False with the reason in error when the document is not a model.
  static bool Parse(const Json& doc, Mesh& out, std::string& error);
  static bool ParseText(std::string_view text, Mesh& out, std::string& error);
  static bool Load(const std::filesystem::path& path, Mesh& out, std::string& error);
};

}  // namespace fl
