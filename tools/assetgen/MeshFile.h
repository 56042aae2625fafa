#pragma once
// Builds the game's models (the bike, the rider, the props) out of simple solids and writes
// them as model files: coloured triangles wound so that Cross(b - a, c - a) points out of the
// shape, in metres, y up, the camera looking toward +z (so the face a viewer sees faces -z).

#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

struct V2 {
  float x = 0, y = 0;
};

struct V3 {
  float x = 0, y = 0, z = 0;
};
inline V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 operator*(V3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float Dot(V3 a, V3 b);
V3 Cross(V3 a, V3 b);
float Length(V3 a);
V3 Normalized(V3 a);

// An affine transform: a 3x3 matrix (rows) and a move.
struct Xform {
  float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  V3 t;
  static Xform Move(V3 by);
  static Xform Scale(V3 by);
  // Degrees, counter-clockwise looking down the axis toward the origin.
  static Xform RotateX(float degrees);
  static Xform RotateY(float degrees);
  static Xform RotateZ(float degrees);
  V3 Point(V3 p) const;
  // This first, then outer.
  Xform Then(const Xform& outer) const;
  float Determinant() const;
};

class MeshFile {
 public:
  // Index of a colour (0xRRGGBB and its opacity), added once.
  int Color(unsigned rgb, float alpha = 1.0f);

  // One triangle as wound.
  void Triangle(V3 a, V3 b, V3 c, int color);
  // One triangle turned so that it faces away from `inside`.
  void TriangleOut(V3 a, V3 b, V3 c, V3 inside, int color);

  // A box centred on `centre`.
  void Box(V3 centre, V3 size, unsigned rgb);
  // A round bar from one point to another (sides >= 3), closed at both ends.
  void Tube(V3 from, V3 to, float radius, int sides, unsigned rgb);
  // A bar that narrows from one radius to another (a cone when the second is 0).
  void Taper(V3 from, V3 to, float r0, float r1, int sides, unsigned rgb);
  // A simple polygon in the x-y plane (either winding, convex or not) extruded from z0 to z1.
  void Prism(const std::vector<V2>& polygon, float z0, float z1, unsigned rgb);
  // An ellipsoid: `segments` around, half as many from pole to pole.
  void Ellipsoid(V3 centre, V3 radii, int segments, unsigned rgb);
  // Another model's triangles, moved by `place` (a mirroring placement keeps faces outward).
  void Add(const MeshFile& other, const Xform& place = {});

  std::size_t TriangleCount() const { return triangles_.size(); }
  // Lowest and highest corner of the bounds (all zero when empty).
  void Bounds(V3& lo, V3& hi) const;
  // The model file; false when it cannot be written.
  bool Write(const std::filesystem::path& path, bool convex = false) const;
  std::string Json(bool convex = false) const;

 private:
  struct Tri {
    V3 a, b, c;
    int color;
  };
  struct Rgba {
    unsigned rgb;
    float alpha;
  };
  std::vector<Tri> triangles_;
  std::vector<Rgba> colors_;
};

// Ear clipping of a simple polygon (either winding): index triples, counter-clockwise.
std::vector<int> Triangulate(const std::vector<V2>& polygon);

}  // namespace assetgen
