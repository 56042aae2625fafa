#include "platform/render/MeshBuilder.h"

#include <utility>

namespace fl {

namespace {

// Adds a triangle in its own colour, flipping it when its normal points against `outward`.
void Tri(Mesh& m, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& outward,
         const Color& color = {}) {
  Vector3 n = Vector3::Cross(b - a, c - a);
  if (n.SqrMagnitude() < 1e-14f) return;  // degenerate: nothing to draw
  MeshTriangle t;
  t.a = a;
  t.b = b;
  t.c = c;
  t.color = color;
  if (Vector3::Dot(n, outward) < 0) std::swap(t.b, t.c);
  m.triangles.push_back(t);
}

void Quad(Mesh& m, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
          const Vector3& outward, const Color& color = {}) {
  Tri(m, a, b, c, outward, color);
  Tri(m, a, c, d, outward, color);
}

int Segments(int s) { return s < 3 ? 3 : (s > MeshBuilder::kMaxSegments ? MeshBuilder::kMaxSegments : s); }

// A ring of latitude on an ellipsoid-like surface: y and the radius scale at that height.
struct Ring {
  float y, scale;
};

// A closed surface of revolution about y through the rings, bottom to top, each ring scaled
// from the radii rx, rz. Rings with scale 0 are poles.
Mesh Revolve(const std::vector<Ring>& rings, float rx, float rz, int segments) {
  Mesh m;
  auto at = [&](const Ring& r, int i) {
    float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    return Vector3{std::cos(a) * rx * r.scale, r.y, std::sin(a) * rz * r.scale};
  };
  for (std::size_t k = 0; k + 1 < rings.size(); ++k) {
    for (int i = 0; i < segments; ++i) {
      Vector3 p0 = at(rings[k], i), p1 = at(rings[k], i + 1);
      Vector3 q0 = at(rings[k + 1], i), q1 = at(rings[k + 1], i + 1);
      // Every point of a convex shape around the origin lies outward of the origin; poles
      // make one of the two triangles degenerate, and it is skipped.
      Vector3 mid = (p0 + p1 + q0 + q1) * 0.25f;
      Quad(m, p0, p1, q1, q0, mid);
    }
  }
  return m;
}

}  // namespace

void MeshBuilder::Finish(Mesh& m) {
  if (m.triangles.empty()) {
    m.boundsMin = m.boundsMax = {};
    return;
  }
  Vector3 lo = m.triangles[0].a, hi = lo;
  for (const auto& t : m.triangles) {
    for (const Vector3* p : {&t.a, &t.b, &t.c}) {
      lo = {std::min(lo.x, p->x), std::min(lo.y, p->y), std::min(lo.z, p->z)};
      hi = {std::max(hi.x, p->x), std::max(hi.y, p->y), std::max(hi.z, p->z)};
    }
  }
  m.boundsMin = lo;
  m.boundsMax = hi;
}

Mesh MeshBuilder::Box(const Vector3& size) {
  Mesh m;
  Vector3 h = size * 0.5f;
  auto v = [&](float sx, float sy, float sz) { return Vector3{sx * h.x, sy * h.y, sz * h.z}; };
  Quad(m, v(-1, -1, -1), v(1, -1, -1), v(1, 1, -1), v(-1, 1, -1), {0, 0, -1});  // front
  Quad(m, v(-1, -1, 1), v(1, -1, 1), v(1, 1, 1), v(-1, 1, 1), {0, 0, 1});       // back
  Quad(m, v(-1, 1, -1), v(1, 1, -1), v(1, 1, 1), v(-1, 1, 1), {0, 1, 0});       // top
  Quad(m, v(-1, -1, -1), v(1, -1, -1), v(1, -1, 1), v(-1, -1, 1), {0, -1, 0});  // bottom
  Quad(m, v(-1, -1, -1), v(-1, 1, -1), v(-1, 1, 1), v(-1, -1, 1), {-1, 0, 0});  // left
  Quad(m, v(1, -1, -1), v(1, 1, -1), v(1, 1, 1), v(1, -1, 1), {1, 0, 0});       // right
  Finish(m);
  return m;
}

Mesh MeshBuilder::Cylinder(const Vector3& size, int segments) {
  int n = Segments(segments);
  float h = size.y * 0.5f;
  Mesh m = Revolve({{-h, 0}, {-h, 1}, {h, 1}, {h, 0}}, size.x * 0.5f, size.z * 0.5f, n);
  Finish(m);
  return m;
}

Mesh MeshBuilder::Sphere(const Vector3& size, int segments) {
  int n = Segments(segments);
  int stacks = std::max(2, n / 2);
  std::vector<Ring> rings;
  for (int k = 0; k <= stacks; ++k) {
    float a = -kPi * 0.5f + kPi * static_cast<float>(k) / static_cast<float>(stacks);
    rings.push_back({std::sin(a) * size.y * 0.5f, k == 0 || k == stacks ? 0.0f : std::cos(a)});
  }
  Mesh m = Revolve(rings, size.x * 0.5f, size.z * 0.5f, n);
  Finish(m);
  return m;
}

Mesh MeshBuilder::Capsule(const Vector3& size, int segments) {
  int n = Segments(segments);
  float r = size.x * 0.5f;
  float half = std::max(0.0f, size.y * 0.5f - r);  // half the straight part
  int capStacks = std::max(1, n / 4);
  std::vector<Ring> rings;
  for (int k = 0; k <= capStacks; ++k) {  // bottom cap, pole to equator
    float a = -kPi * 0.5f + kPi * 0.5f * static_cast<float>(k) / static_cast<float>(capStacks);
    rings.push_back({-half + std::sin(a) * r, k == 0 ? 0.0f : std::cos(a)});
  }
  for (int k = 0; k <= capStacks; ++k) {  // top cap, equator to pole
    float a = kPi * 0.5f * static_cast<float>(k) / static_cast<float>(capStacks);
    rings.push_back({half + std::sin(a) * r, k == capStacks ? 0.0f : std::cos(a)});
  }
  Mesh m = Revolve(rings, r, size.z * 0.5f, n);
  Finish(m);
  return m;
}

Mesh MeshBuilder::GroundStrip(const std::vector<Vector2>& points, float depth, float thickness,
                              const Color& topColor, const Color& frontColor, Vector2 open) {
  Mesh m;
  m.convex = false;
  if (points.size() < 2) {
    Finish(m);
    return m;
  }
  float lowest = points[0].y;
  for (const auto& p : points) lowest = std::min(lowest, p.y);
  float bottom = lowest - std::max(0.0f, thickness);
  float zf = -depth * 0.5f, zb = depth * 0.5f;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    Vector2 p = points[i], q = points[i + 1];
    // Top: the surface the bike rides on. Its outward side is up, tilted with the slope.
    Vector3 up{-(q.y - p.y), q.x - p.x, 0};
    if (up.y < 0) up = -up;
    Quad(m, {p.x, p.y, zf}, {q.x, q.y, zf}, {q.x, q.y, zb}, {p.x, p.y, zb}, up, topColor);
    // Front: the cut face of the ground seen from the camera.
    if (open.y > open.x && open.x >= 0 && p.y - open.y > bottom && q.y - open.y > bottom) {
      // Closed only along the surface and under the open band: the texture covers the rest.
      Quad(m, {p.x, p.y - open.x, zf}, {q.x, q.y - open.x, zf}, {q.x, q.y, zf}, {p.x, p.y, zf}, {0, 0, -1},
           frontColor);
      Quad(m, {p.x, bottom, zf}, {q.x, bottom, zf}, {q.x, q.y - open.y, zf}, {p.x, p.y - open.y, zf},
           {0, 0, -1}, frontColor);
    } else {
      Quad(m, {p.x, bottom, zf}, {q.x, bottom, zf}, {q.x, q.y, zf}, {p.x, p.y, zf}, {0, 0, -1}, frontColor);
    }
  }
  Finish(m);
  return m;
}

}  // namespace fl
