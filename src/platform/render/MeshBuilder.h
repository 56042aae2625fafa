#pragma once
// The triangles of the simple shapes the world is drawn with, in the object's own space. Every
// triangle is wound so that Cross(b - a, c - a) points out of the shape, which lets the
// renderer drop faces turned away from the camera.

#include <vector>

#include "platform/core/Math.h"

namespace fl {

// Model: triangles read from a model file (see ModelFile).
enum class MeshShape { Box, Cylinder, Sphere, Capsule, GroundStrip, Model };

struct MeshTriangle {
  Vector3 a, b, c;
  // Where the corners fall on the mesh's texture, 0 to 1 (textures do not repeat: a textured
  // mesh is cut at its texture's edges).
  Vector2 ta, tb, tc;
  // The triangle's own colour, multiplied with the renderer's colour.
  Color color{1, 1, 1, 1};
};

struct Mesh {
  std::vector<MeshTriangle> triangles;
  // Closed and convex: its triangles never hide each other once back faces are dropped, so the
  // renderer may sort it as one piece.
  bool convex = true;
  // Its triangles carry texture coordinates.
  bool textured = false;
  Vector3 boundsMin, boundsMax;
};

class MeshBuilder {
 public:
  static constexpr int kMaxSegments = 64;

  // A box of the given size centred on the origin.
  static Mesh Box(const Vector3& size);
  // Round shapes fit the same box: the axis is y, the diameter size.x across x and size.z across z.
  static Mesh Cylinder(const Vector3& size, int segments);
  static Mesh Sphere(const Vector3& size, int segments);
  // A cylinder of height size.y capped by two half spheres of radius size.x / 2.
  static Mesh Capsule(const Vector3& size, int segments);
  // A polyline in the x-y plane extruded from z = -depth / 2 to +depth / 2: its top face, and
  // its front face (toward -z, where the camera looks from) reaching `thickness` below the
  // lowest point.
  // The two faces carry their own colours (grass on top, dirt in front). Between `open.x` and
  // `open.y` metres below the surface line the front face is left open, for a texture hung
  // there to cover (0, 0: closed).
  static Mesh GroundStrip(const std::vector<Vector2>& points, float depth, float thickness,
                          const Color& topColor = {}, const Color& frontColor = {}, Vector2 open = {});

  // Sets the bounds of a mesh from its triangles.
  static void Finish(Mesh& m);
};

}  // namespace fl
