#include "platform/physics/GroundStrip.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Transform.h"
#include "platform/physics/ShapeBuild.h"

namespace fl {

namespace {
using Slab = GroundStrip::Slab;

// The slab under segment i, in the object's frame after scaling: the segment and the same line
// `thickness` lower, so the ground is solid straight down, as it is drawn. A vertical segment has
// no slab of its own: the slabs of its neighbours stand on either side of it. False when the
// segment has none.
bool SlabOf(const std::vector<Vector2>& pts, std::size_t i, const Vector3& s, float thickness, Slab& out) {
  Vector2 p0{pts[i].x * s.x, pts[i].y * s.y};
  Vector2 p1{pts[i + 1].x * s.x, pts[i + 1].y * s.y};
  if (p1.x < p0.x) std::swap(p0, p1);  // an overhang walks back; its slab is the same
  if (p1.x - p0.x < 1e-4f) return false;
  out = {p0, p1, {p1.x, p1.y - thickness}, {p0.x, p0.y - thickness}};
  return true;
}

float Cross(const Vector2& a, const Vector2& b, const Vector2& p) {
  return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}
}  // namespace

void GroundStrip::Describe(ClassBuilder<GroundStrip>& c) {
  c.Base<Collider>()
      .Field("points", &GroundStrip::points)
      .Field("depth", &GroundStrip::depth)
      .Field("thickness", &GroundStrip::thickness);
}

bool GroundStrip::SlabAt(std::size_t i, const Vector3& scale, Slab& out) const {
  const float thick = thickness > 0.05f ? thickness : 0.05f;
  return i + 1 < points.size() && SlabOf(points, i, scale, thick, out);
}

void GroundStrip::AppendShapes(ShapeBuild& out, const Vector3& scale) const {
  const float halfDepth = std::fabs(depth * scale.z) * 0.5f;
  const float thick = thickness > 0.05f ? thickness : 0.05f;
  if (points.size() < 2 || !(halfDepth > 0)) return;
  std::vector<Vector3> corners;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    Slab slab;
    if (!SlabOf(points, i, scale, thick, slab)) continue;
    corners.clear();
    for (const Vector2& p : {slab.top0, slab.top1, slab.bottom1, slab.bottom0}) {
      corners.push_back({p.x, p.y, -halfDepth});
      corners.push_back({p.x, p.y, halfDepth});
    }
    const float len = std::hypot(slab.top1.x - slab.top0.x, slab.top1.y - slab.top0.y);
    // A small margin: it lifts the surface above the line.
    out.AddHull(corners, kMargin, len * thick * 2 * halfDepth);
  }
}

bool GroundStrip::ContainsPoint(const Vector3& worldPoint) const {
  const Vector3 scale = GetTransform().LossyScale();
  const Vector3 p = ToLocalUnscaled(worldPoint);
  if (std::fabs(p.z) >= std::fabs(depth * scale.z) * 0.5f) return false;
  const float thick = thickness > 0.05f ? thickness : 0.05f;
  const Vector2 q{p.x, p.y};
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    // A slab holds only points strictly between its two ends in x: skip the others before
    // building the slab (ray casts ask this of every hit, and a strip has hundreds of slabs).
    const float x0 = points[i].x * scale.x, x1 = points[i + 1].x * scale.x;
    if (!(q.x > std::min(x0, x1) && q.x < std::max(x0, x1))) continue;
    Slab s;
    if (!SlabOf(points, i, scale, thick, s)) continue;
    // Clockwise corners: inside is right of every edge.
    if (Cross(s.top0, s.top1, q) < 0 && Cross(s.top1, s.bottom1, q) < 0 &&
        Cross(s.bottom1, s.bottom0, q) < 0 && Cross(s.bottom0, s.top0, q) < 0)
      return true;
  }
  return false;
}

}  // namespace fl
