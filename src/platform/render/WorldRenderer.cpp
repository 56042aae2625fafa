/*
 * Builds one frame's list of screen-space triangles in two phases. Between Begin and Finish, each
 * AddMesh call appends vertices to staging_ and records items that point at ranges of it, with a
 * layer and a depth. Finish sorts those items, copies their ranges into world_ in drawing order
 * and describes the result as batches. Items, batches and ground faces keep pointers to the
 * texture strings inside the meshes, so those meshes must stay alive and unmoved until the batches
 * have been used.
 */
#include "platform/render/WorldRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"

namespace fl {

namespace {
// Adding 0.5 before the cast rounds to nearest instead of down: 0.5 becomes 127.5 + 0.5 = 128. The
// clamp keeps the result within 0 to 255.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(Clamp01(v) * 255.0f + 0.5f); }

DrawVertex Coloured(const Color& c) {
  DrawVertex v;
  v.r = Byte(c.r);
  v.g = Byte(c.g);
  v.b = Byte(c.b);
  v.a = Byte(c.a);
  return v;
}

// A screen position together with its texture coordinates, so that a cut moves both by the same
// fraction.
struct P2 {
  float x, y, u, v;
};

// Keeps the part of a convex polygon on the inner side of one line: inside(p) >= 0.
template <class Inside>
void ClipAgainst(std::vector<P2>& poly, Inside inside) {
  std::vector<P2> out;
  out.reserve(poly.size() + 2);
  for (std::size_t i = 0; i < poly.size(); ++i) {
    P2 a = poly[i], b = poly[(i + 1) % poly.size()];
    float da = inside(a), db = inside(b);
    if (da >= 0) out.push_back(a);
    // A corner is added only where the edge changes side, so one distance is negative and the
    // other is not, and da - db cannot be zero. With da = 3 and db = -1, t is 0.75, three quarters
    // of the way from a to b. An empty polygon skips the loop and stays empty.
    if ((da >= 0) != (db >= 0)) {
      float t = da / (da - db);
      out.push_back(
          {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t});
    }
  }
  poly.swap(out);
}
}  // namespace

Vector3 WorldRenderer::LightDirection() { return Vector3{0.6f, 0.75f, -0.28f}.Normalized(); }

Color WorldRenderer::Shade(const Color& base, const Vector3& normal) {
  // For unit normals the factor runs from 0.5, facing away from the light, to 1 facing it; a dot
  // product of 0.6 gives 0.8. Alpha is passed through unshaded.
  float lit = 0.5f + 0.5f * std::max(0.0f, Vector3::Dot(normal, LightDirection()));
  return {base.r * lit, base.g * lit, base.b * lit, base.a};
}

// Must come before the first AddMesh of a frame: it sets the projection that the culling and
// clipping read, and it is the one place that empties items_, batches_ and faces_.
void WorldRenderer::Begin(const CameraProjection& projection) {
  proj_ = projection;
  staging_.clear();
  world_.clear();
  items_.clear();
  batches_.clear();
  faces_.clear();
  opaque_ = true;
  stats_ = {};
}

void WorldRenderer::AddMesh(MeshRenderer& mesh) {
  if (!mesh.IsVisible()) return;
  const std::vector<WorldTriangle>& tris = mesh.WorldTriangles();
  if (tris.empty()) return;
  ++stats_.meshes;
  stats_.trianglesIn += static_cast<int>(tris.size());

  // Whole meshes outside the view are dropped before looking at their triangles.
  const Vector3 c = proj_.ToView(mesh.WorldCenter());
  const float r = mesh.WorldRadius();
  if (c.z + r < proj_.nearClip || c.z - r > proj_.farClip) return;
  // The view widens with depth, so the sides are tested at the sphere's farthest depth, which can
  // keep a mesh that is just outside but does not drop a visible one. With a half-width of 1 per
  // unit of depth and zr = 10, a sphere of radius 1 centred at x = 12 is dropped, since 12 - 1 >
  // 10.
  const float zr = std::max(c.z + r, proj_.nearClip);
  const float halfW = proj_.width * 0.5f / proj_.focalPixels, halfH = proj_.height * 0.5f / proj_.focalPixels;
  if (std::fabs(c.x) - r > zr * halfW || std::fabs(c.y) - r > zr * halfH) return;

  const Color base = mesh.color;
  const bool convex = mesh.IsConvex();
  const std::string* texture = mesh.IsTextured() ? &mesh.texture : nullptr;
  const int layer = mesh.drawLayer;
  const auto first = static_cast<std::uint32_t>(staging_.size());
  bool meshOpaque = true;
  for (const WorldTriangle& t : tris) {
    // One corner is enough, because the eye lies on the same side of the plane whichever corner is
    // used. Triangles seen exactly edge-on are dropped too.
    if (Vector3::Dot(t.normal, proj_.eye - t.a) <= 0) continue;  // faces away
    Vector3 v[3] = {proj_.ToView(t.a), proj_.ToView(t.b), proj_.ToView(t.c)};
    // Only triangles wholly before the near plane or wholly past the far plane go here. One that
    // crosses the near plane is cut in EmitTriangle; one that crosses the far plane is drawn
    // whole.
    if (v[0].z < proj_.nearClip && v[1].z < proj_.nearClip && v[2].z < proj_.nearClip) continue;
    if (v[0].z > proj_.farClip && v[1].z > proj_.farClip && v[2].z > proj_.farClip) continue;
    const Color own{base.r * t.color.r, base.g * t.color.g, base.b * t.color.b, base.a * t.color.a};
    const bool opaque = own.a >= 1;
    if (!opaque) opaque_ = meshOpaque = false;
    const Vector2 uv[3] = {t.ta, t.tb, t.tc};
    const auto before = static_cast<std::uint32_t>(staging_.size());
    EmitTriangle(v, uv, Shade(own, t.normal));
    // One triangle can add no vertices (off the screen), three, or more after clipping, so the
    // count is measured, not assumed.
    const auto added = static_cast<std::uint32_t>(staging_.size()) - before;
    if (!convex && added > 0)
      items_.push_back({layer, (v[0].z + v[1].z + v[2].z) / 3.0f, texture, before, added, -1, opaque});
  }
  const auto count = static_cast<std::uint32_t>(staging_.size()) - first;
  // The front faces of a closed convex shape do not cover one another on the screen, so its whole
  // vertex range can share one depth and keep its order.
  if (convex && count > 0) items_.push_back({layer, c.z, texture, first, count, -1, meshOpaque});
  if (mesh.HasTexturedFace()) AddGroundFace(mesh);
}

// Walks the strip's points and records where its front face lies on the screen, then queues that
// face as an item without vertices. The mesh must have at least one point, as points.front() is
// read unconditionally.
void WorldRenderer::AddGroundFace(MeshRenderer& mesh) {
  const Transform& t = mesh.GetTransform();
  const Vector3 pos = t.Position();
  const Quaternion rot = t.Rotation();
  const Vector3 scale = t.LossyScale();
  auto toWorld = [&](float x, float y, float z) { return pos + rot * Vector3::Scale({x, y, z}, scale); };
  const float h = static_cast<float>(proj_.height), w = static_cast<float>(proj_.width);
  const float front = -mesh.depth * 0.5f, band = mesh.textureTile.y;
  GroundFace face;
  face.texture = &mesh.texture;
  face.tile = mesh.textureTile.x * std::fabs(scale.x);
  // The front face reaches `thickness` below the strip's lowest point.
  float lowest = mesh.points.front().y;
  for (const Vector2& p : mesh.points) lowest = std::min(lowest, p.y);
  const float faceBottom = lowest - mesh.thickness;
  float lastX = 0;
  for (const Vector2& p : mesh.points) {
    const Vector3 topView = proj_.ToView(toWorld(p.x, p.y, front));
    const Vector3 baseView = proj_.ToView(toWorld(p.x, faceBottom, front));
    const Vector3 bottomView = proj_.ToView(toWorld(p.x, p.y - band, front));
    // Starting afresh keeps the samples one unbroken stretch. The old lastX does no harm, because
    // it is compared only when samples exist.
    if (topView.z < proj_.nearClip || bottomView.z < proj_.nearClip) {
      face.samples.clear();  // the face passes behind the camera: only what lies ahead is hung
      continue;
    }
    const Vector3 top = proj_.ViewToScreen(topView), bottom = proj_.ViewToScreen(bottomView);
    const float base = baseView.z < proj_.nearClip ? 0 : h - proj_.ViewToScreen(baseView).y;
    const GroundFace::Sample sample{top.x, h - top.y, h - bottom.y, toWorld(p.x, p.y, front).x, base};
    if (!face.samples.empty() && sample.x <= lastX) continue;  // keeps the line left to right
    // Only the stretch on the screen, with one point either side of it.
    if (sample.x < 0) face.samples.clear();
    // For a width of 800 and points at x = -50, -10, 300, 900 and 1200, the samples kept are -10,
    // 300 and 900: -10 replaces -50, and the loop stops after 900.
    face.samples.push_back(sample);
    lastX = sample.x;
    if (sample.x > w) break;
  }
  if (face.samples.size() < 2) return;
  faces_.push_back(std::move(face));
  // Sorting is by falling depth, so minus infinity places the face after the layer's triangles. It
  // is referred to by its index, which stays valid when faces_ grows.
  items_.push_back({mesh.drawLayer, -std::numeric_limits<float>::infinity(), nullptr, 0, 0,
                    static_cast<int>(faces_.size() - 1), true});
}

// Takes corners in view space and passes on screen-space triangles. The near cut has to happen
// before projection, because dividing by a depth at or behind the eye gives no usable position.
void WorldRenderer::EmitTriangle(const Vector3 v[3], const Vector2 uv[3], const Color& shade) {
  const float h = static_cast<float>(proj_.height);
  auto toScreen = [&](const Vector3& view) {
    Vector3 s = proj_.ViewToScreen(view);
    return Vector3{s.x, h - s.y, s.z};
  };
  const float n = proj_.nearClip;
  if (v[0].z >= n && v[1].z >= n && v[2].z >= n) {
    Vector3 s[3] = {toScreen(v[0]), toScreen(v[1]), toScreen(v[2])};
    EmitScreenTriangle(s, uv, Coloured(shade));
    return;
  }
  // Cut at the near plane: what is left is a triangle or a quad. Texture coordinates are cut
  // along (linearly in view space, as the renderer interpolates them on the screen).
  Vector3 poly[4];
  Vector2 polyUv[4];
  int count = 0;
  for (int i = 0; i < 3; ++i) {
    const Vector3& a = v[i];
    const Vector3& b = v[(i + 1) % 3];
    const Vector2& ua = uv[i];
    const Vector2& ub = uv[(i + 1) % 3];
    if (a.z >= n) {
      polyUv[count] = ua;
      poly[count++] = a;
    }
    if ((a.z >= n) != (b.z >= n)) {
      // Only edges with one end on each side get here, so the depths differ. With n = 1, a.z = 3
      // and b.z = -1, t is -2 / -4 = 0.5, which lands at depth 1.
      float t = (n - a.z) / (b.z - a.z);
      polyUv[count] = {ua.x + (ub.x - ua.x) * t, ua.y + (ub.y - ua.y) * t};
      poly[count++] = a + (b - a) * t;
    }
  }
  // Fans out from corner 0: a quad gives (0, 1, 2) and (0, 2, 3), and fewer than three corners
  // give nothing.
  for (int i = 1; i + 1 < count; ++i) {
    Vector3 s[3] = {toScreen(poly[0]), toScreen(poly[i]), toScreen(poly[i + 1])};
    const Vector2 t[3] = {polyUv[0], polyUv[i], polyUv[i + 1]};
    EmitScreenTriangle(s, t, Coloured(shade));
  }
}

void WorldRenderer::EmitScreenTriangle(const Vector3 s[3], const Vector2 uv[3], const DrawVertex& colour) {
  const float w = static_cast<float>(proj_.width), h = static_cast<float>(proj_.height);
  float minX = std::min({s[0].x, s[1].x, s[2].x}), maxX = std::max({s[0].x, s[1].x, s[2].x});
  float minY = std::min({s[0].y, s[1].y, s[2].y}), maxY = std::max({s[0].y, s[1].y, s[2].y});
  if (maxX < 0 || minX > w || maxY < 0 || minY > h) return;  // off the screen
  auto put = [&](float x, float y, float u, float v) {
    DrawVertex d = colour;
    d.x = x;
    d.y = y;
    d.u = u;
    d.v = v;
    staging_.push_back(d);
  };
  // Counted before the band clip, so a triangle cut into several pieces here still adds one, while
  // a quad from the near cut adds two.
  ++stats_.trianglesDrawn;
  // Huge coordinates (a triangle reaching just past the near plane) would overflow the
  // rasteriser's fixed-point maths: cut those to a band around the screen first.
  const float gx0 = -w, gx1 = 2 * w, gy0 = -h, gy1 = 2 * h;
  // The band reaches one screen size beyond each edge, so at width 800 it runs from -800 to 1600.
  // Triangles inside it skip the clipping and its allocations.
  if (minX >= gx0 && maxX <= gx1 && minY >= gy0 && maxY <= gy1) {
    for (int i = 0; i < 3; ++i) put(s[i].x, s[i].y, uv[i].x, uv[i].y);
    return;
  }
  std::vector<P2> poly = {{s[0].x, s[0].y, uv[0].x, uv[0].y},
                          {s[1].x, s[1].y, uv[1].x, uv[1].y},
                          {s[2].x, s[2].y, uv[2].x, uv[2].y}};
  ClipAgainst(poly, [&](P2 p) { return p.x - gx0; });
  ClipAgainst(poly, [&](P2 p) { return gx1 - p.x; });
  ClipAgainst(poly, [&](P2 p) { return p.y - gy0; });
  ClipAgainst(poly, [&](P2 p) { return gy1 - p.y; });
  // Four cuts can turn three corners into as many as seven, hence up to five triangles. The
  // bounding box may touch the screen while the triangle misses the band, which leaves an empty
  // polygon and adds nothing.
  for (std::size_t i = 1; i + 1 < poly.size(); ++i) {
    put(poly[0].x, poly[0].y, poly[0].u, poly[0].v);
    put(poly[i].x, poly[i].y, poly[i].u, poly[i].v);
    put(poly[i + 1].x, poly[i + 1].y, poly[i + 1].u, poly[i + 1].v);
  }
}

// Call it once for each Begin, since batches_ is appended to and not emptied here.
void WorldRenderer::Finish() {
  // Lower layers first, far first within a layer; equal depths keep the order they were added
  // in, so frames are repeatable.
  std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    return a.layer != b.layer ? a.layer < b.layer : a.depth > b.depth;
  });
  world_.clear();
  world_.reserve(staging_.size());
  for (const Item& it : items_) {
    if (it.face >= 0) {
      // The empty batch marks the face's place in the order. It also ends the current run, so
      // triangles that follow start a new batch even with the same texture.
      batches_.push_back({nullptr, static_cast<std::uint32_t>(world_.size()), 0, it.face, true});
      continue;
    }
    // Neighbours with the same texture (or none) and opacity share one run.
    const bool same = !batches_.empty() && batches_.back().face < 0 && batches_.back().opaque == it.opaque &&
                      (batches_.back().texture == it.texture ||
                       (batches_.back().texture && it.texture && *batches_.back().texture == *it.texture));
    if (same)
      batches_.back().count += it.count;
    else
      batches_.push_back({it.texture, static_cast<std::uint32_t>(world_.size()), it.count, -1, it.opaque});
    // The copy comes after the batch is opened, because world_.size() is that batch's first
    // vertex. Two matching items of 3 and 6 vertices at the start give one batch with first 0 and
    // count 9, and the next batch starts at 9.
    world_.insert(world_.end(), staging_.begin() + it.first, staging_.begin() + it.first + it.count);
  }
}

}  // namespace fl
