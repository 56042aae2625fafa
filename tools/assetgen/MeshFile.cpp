/*
 * Builds coloured triangle meshes from simple solids and turns them into JSON text. The solids
 * compute their corner points, get a palette index from Color and hand triangles to Triangle,
 * which appends them to a shared list; each triangle refers to its colour by that index. Winding
 * carries the facing: corners run counter-clockwise seen from outside, and the code that builds,
 * mirrors or triangulates shapes works to keep it so. Finished meshes can be placed into others
 * through Add with an Xform, and Write saves what Json produces.
 */
#include "MeshFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>

namespace assetgen {

float Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Length(V3 a) { return std::sqrt(Dot(a, a)); }
// A zero vector comes back as V3{} instead of being divided by its zero length; Taper relies on
// this when both ends coincide.
V3 Normalized(V3 a) {
  const float l = Length(a);
  return l > 0 ? a * (1.0f / l) : V3{};
}

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

Xform Rotation(int axis, float degrees) {
  const float r = degrees * kPi / 180.0f, c = std::cos(r), s = std::sin(r);
  Xform x;
  // The two axes turned are the ones that follow `axis` cyclically, which makes a positive angle
  // right-handed for each axis: RotateZ(90) takes +x to +y.
  const int i = (axis + 1) % 3, j = (axis + 2) % 3;
  x.m[i][i] = c;
  x.m[i][j] = -s;
  x.m[j][i] = s;
  x.m[j][j] = c;
  return x;
}

// Shoelace sum: positive for a counter-clockwise outline, negative for a clockwise one. The unit
// square walked counter-clockwise gives +1.
float SignedArea(const std::vector<V2>& p) {
  float a = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const V2& q = p[i];
    const V2& r = p[(i + 1) % p.size()];
    a += q.x * r.y - r.x * q.y;
  }
  return a * 0.5f;
}

// Twice the signed area of o, a, b: positive when the path turns left at a.
float Cross2(V2 o, V2 a, V2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Expects a, b, c counter-clockwise. Points on the border count as inside, so a vertex that merely
// touches a candidate ear still blocks it.
bool InTriangle(V2 p, V2 a, V2 b, V2 c) {
  return Cross2(a, b, p) >= 0 && Cross2(b, c, p) >= 0 && Cross2(c, a, p) >= 0;
}

// Any direction at right angles to d.
V3 Across(V3 d) {
  // The helper axis must not be nearly parallel to d, or the cross product shrinks towards zero; a
  // steep d therefore uses x instead of y.
  V3 up = std::fabs(d.y) < 0.9f ? V3{0, 1, 0} : V3{1, 0, 0};
  return Normalized(Cross(d, up));
}

void Number(std::string& out, float v) {
  // Keeps tiny negatives from printing as "-0.000".
  if (std::fabs(v) < 0.0005f) v = 0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(v));
  std::string s(buf);
  // Short numbers: no trailing zeros.
  while (!s.empty() && s.back() == '0') s.pop_back();
  // The zeros stop at the point, so 1.250 becomes "1.25", 2.000 becomes "2" and 100.000 keeps its
  // own zeros as "100".
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  out += s;
}
}  // namespace

Xform Xform::Move(V3 by) {
  Xform x;
  x.t = by;
  return x;
}

Xform Xform::Scale(V3 by) {
  Xform x;
  x.m[0][0] = by.x;
  x.m[1][1] = by.y;
  x.m[2][2] = by.z;
  return x;
}

Xform Xform::RotateX(float degrees) { return Rotation(0, degrees); }
Xform Xform::RotateY(float degrees) { return Rotation(1, degrees); }
Xform Xform::RotateZ(float degrees) { return Rotation(2, degrees); }

V3 Xform::Point(V3 p) const {
  return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + t.x,
          m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + t.y,
          m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + t.z};
}

// Applies this transform first and `outer` second, so the order matters: Move({1, 0,
// 0}).Then(RotateZ(90)) carries the origin to (0, 1, 0).
Xform Xform::Then(const Xform& outer) const {
  Xform r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      r.m[i][j] = outer.m[i][0] * m[0][j] + outer.m[i][1] * m[1][j] + outer.m[i][2] * m[2][j];
  r.t = outer.Point(t);
  return r;
}

float Xform::Determinant() const {
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
         m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// Reuses an entry only when both rgb and alpha match exactly. Triangles store the returned index,
// so the palette must not be reordered afterwards.
int MeshFile::Color(unsigned rgb, float alpha) {
  for (std::size_t i = 0; i < colors_.size(); ++i)
    if (colors_[i].rgb == rgb && colors_[i].alpha == alpha) return static_cast<int>(i);
  colors_.push_back({rgb, alpha});
  return static_cast<int>(colors_.size() - 1);
}

void MeshFile::Triangle(V3 a, V3 b, V3 c, int color) {
  // The cross product's length is twice the area. Solids lean on this check to drop collapsed
  // triangles, such as those at a Taper end of radius 0.
  if (Length(Cross(b - a, c - a)) < 1e-9f) return;  // degenerate: nothing to draw
  triangles_.push_back({a, b, c, color});
}

// Swaps two corners when the normal points towards `inside`. That lets callers list corners in
// either order, but it holds only for shapes where `inside` lies behind each face, as in convex
// solids.
void MeshFile::TriangleOut(V3 a, V3 b, V3 c, V3 inside, int color) {
  if (Dot(Cross(b - a, c - a), a - inside) < 0)
    Triangle(a, c, b, color);
  else
    Triangle(a, b, c, color);
}

void MeshFile::Box(V3 centre, V3 size, unsigned rgb) {
  const int col = Color(rgb);
  const V3 h = size * 0.5f;
  V3 p[8];
  // The bits of i pick the side on x, y and z: corner 5 (binary 101) is +x, -y, +z.
  for (int i = 0; i < 8; ++i)
    p[i] = centre + V3{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
  // Each row walks round its face so that the 0-2 diagonal splits it in two. The rows' directions
  // are mixed, and TriangleOut settles them.
  const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                           {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
  for (const auto& f : faces) {
    TriangleOut(p[f[0]], p[f[1]], p[f[2]], centre, col);
    TriangleOut(p[f[0]], p[f[2]], p[f[3]], centre, col);
  }
}

void MeshFile::Tube(V3 from, V3 to, float radius, int sides, unsigned rgb) {
  Taper(from, to, radius, radius, sides, rgb);
}

void MeshFile::Taper(V3 from, V3 to, float r0, float r1, int sides, unsigned rgb) {
  if (sides < 3) sides = 3;
  const int col = Color(rgb);
  const V3 d = Normalized(to - from);
  // u and v span the plane at right angles to the axis. When from equals to, d, u and v are zero,
  // the corners coincide and no triangle is added.
  const V3 u = Across(d), v = Cross(d, u);
  const V3 mid = (from + to) * 0.5f;
  auto ring = [&](V3 c, float r, int i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
    return c + u * (std::cos(a) * r) + v * (std::sin(a) * r);
  };
  for (int i = 0; i < sides; ++i) {
    const V3 a0 = ring(from, r0, i), a1 = ring(from, r0, i + 1);
    const V3 b0 = ring(to, r1, i), b1 = ring(to, r1, i + 1);
    TriangleOut(a0, a1, b1, mid, col);
    TriangleOut(a0, b1, b0, mid, col);
    TriangleOut(from, a0, a1, mid, col);
    TriangleOut(to, b0, b1, mid, col);
  }
}

// Ear clipping: cuts off one convex corner at a time until three remain. Returns index triples
// into `polygon`, counter-clockwise whichever way the outline runs; a simple pentagon gives 3
// triples.
std::vector<int> Triangulate(const std::vector<V2>& polygon) {
  std::vector<int> out;
  const int n = static_cast<int>(polygon.size());
  if (n < 3) return out;
  std::vector<int> idx(n);
  for (int i = 0; i < n; ++i) idx[i] = i;
  if (SignedArea(polygon) < 0) std::reverse(idx.begin(), idx.end());
  int guard = 0;
  while (idx.size() > 3 && guard++ < 10 * n) {
    bool clipped = false;
    const int m = static_cast<int>(idx.size());
    for (int i = 0; i < m; ++i) {
      const int ia = idx[(i + m - 1) % m], ib = idx[i], ic = idx[(i + 1) % m];
      const V2 a = polygon[ia], b = polygon[ib], c = polygon[ic];
      if (Cross2(a, b, c) <= 1e-9f) continue;  // a reflex corner is no ear
      bool empty = true;
      for (int k : idx)
        if (k != ia && k != ib && k != ic && InTriangle(polygon[k], a, b, c)) {
          empty = false;
          break;
        }
      if (!empty) continue;
      out.insert(out.end(), {ia, ib, ic});
      idx.erase(idx.begin() + i);
      clipped = true;
      break;
    }
    if (!clipped) break;  // not a simple polygon: keep what was cut
  }
  if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[1], idx[2]});
  return out;
}

void MeshFile::Prism(const std::vector<V2>& polygon, float z0, float z1, unsigned rgb) {
  if (polygon.size() < 3) return;
  // The side walls below face outwards only with z0 under z1.
  if (z1 < z0) std::swap(z0, z1);
  const int col = Color(rgb);
  const std::vector<int> tris = Triangulate(polygon);
  auto at = [&](int i, float z) { return V3{polygon[i].x, polygon[i].y, z}; };
  for (std::size_t k = 0; k + 2 < tris.size(); k += 3) {
    // Counter-clockwise in x-y faces +z: the back cap as is, the front cap (toward the camera)
    // turned over.
    Triangle(at(tris[k], z1), at(tris[k + 1], z1), at(tris[k + 2], z1), col);
    Triangle(at(tris[k], z0), at(tris[k + 2], z0), at(tris[k + 1], z0), col);
  }
  const bool ccw = SignedArea(polygon) > 0;
  const int n = static_cast<int>(polygon.size());
  for (int i = 0; i < n; ++i) {
    int a = i, b = (i + 1) % n;
    // A clockwise outline has its edges reversed here, matching what Triangulate does for the
    // caps.
    if (!ccw) std::swap(a, b);
    // The side of a counter-clockwise edge a->b faces to its right, out of the polygon.
    Triangle(at(a, z0), at(b, z0), at(b, z1), col);
    Triangle(at(a, z0), at(b, z1), at(a, z1), col);
  }
}

void MeshFile::Ellipsoid(V3 centre, V3 radii, int segments, unsigned rgb) {
  if (segments < 4) segments = 4;
  const int col = Color(rgb);
  // Rings run pole to pole over half a turn, segments over a full one, so 8 segments give 4 rings
  // of equal angular steps.
  const int rings = segments / 2;
  auto at = [&](int ring, int i) {
    const float phi = kPi * static_cast<float>(ring) / static_cast<float>(rings);
    const float th = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    return centre + V3{radii.x * std::sin(phi) * std::cos(th), radii.y * std::cos(phi),
                       radii.z * std::sin(phi) * std::sin(th)};
  };
  for (int r = 0; r < rings; ++r)
    for (int i = 0; i < segments; ++i) {
      const V3 p0 = at(r, i), p1 = at(r, i + 1), q0 = at(r + 1, i), q1 = at(r + 1, i + 1);
      TriangleOut(p0, p1, q1, centre, col);
      TriangleOut(p0, q1, q0, centre, col);
    }
}

void MeshFile::Add(const MeshFile& other, const Xform& place) {
  // A mirroring transform, such as a scale by -1 on one axis, reverses winding; swapping two
  // corners turns the faces outwards again.
  const bool mirror = place.Determinant() < 0;
  for (const Tri& t : other.triangles_) {
    const Rgba& c = other.colors_[static_cast<std::size_t>(t.color)];
    // The index in `other` means nothing in this palette, so the colour is looked up or added
    // here.
    const int col = Color(c.rgb, c.alpha);
    const V3 a = place.Point(t.a), b = place.Point(t.b), cc = place.Point(t.c);
    if (mirror)
      Triangle(a, cc, b, col);
    else
      Triangle(a, b, cc, col);
  }
}

void MeshFile::Bounds(V3& lo, V3& hi) const {
  lo = hi = {};
  bool first = true;
  for (const Tri& t : triangles_)
    for (const V3& p : {t.a, t.b, t.c}) {
      // Starting from the first corner keeps the origin out of the box unless the mesh reaches it.
      // An empty mesh leaves both corners at zero.
      if (first) {
        lo = hi = p;
        first = false;
      }
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
}

// `convex` is written as given, without checking the shape.
std::string MeshFile::Json(bool convex) const {
  std::string out = "{\"convex\": ";
  out += convex ? "true" : "false";
  out += ",\n \"colors\": [";
  for (std::size_t i = 0; i < colors_.size(); ++i) {
    char buf[16];
    const Rgba& c = colors_[i];
    // Opaque colours take six hex digits, others add two for alpha: 0.5 becomes 128, written 80.
    // The mask stops higher bits of rgb from adding digits.
    if (c.alpha >= 1.0f)
      std::snprintf(buf, sizeof buf, "\"#%06x\"", c.rgb & 0xffffffu);
    else
      std::snprintf(buf, sizeof buf, "\"#%06x%02x\"", c.rgb & 0xffffffu,
                    static_cast<unsigned>(std::lround(std::clamp(c.alpha, 0.0f, 1.0f) * 255.0f)));
    out += i ? ", " : "";
    out += buf;
  }
  out += "],\n \"triangles\": [";
  for (std::size_t i = 0; i < triangles_.size(); ++i) {
    const Tri& t = triangles_[i];
    out += i ? ",\n  [" : "\n  [";
    // A row holds ten numbers: three corners of x, y, z, then the palette index.
    for (const V3& p : {t.a, t.b, t.c}) {
      Number(out, p.x);
      out += ",";
      Number(out, p.y);
      out += ",";
      Number(out, p.z);
      out += ",";
    }
    out += std::to_string(t.color);
    out += "]";
  }
  out += "]}\n";
  return out;
}

bool MeshFile::Write(const std::filesystem::path& path, bool convex) const {
  std::error_code ec;
  // The error code keeps this call from throwing on a file system error; a directory that is still
  // absent makes the open below fail.
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f << Json(convex);
  return static_cast<bool>(f);
}

}  // namespace assetgen
