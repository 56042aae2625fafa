#include "platform/physics/GroundStripSlabs.h"

#include <algorithm>
#include <cmath>

namespace fl {

namespace {
using Slab = GroundStrip::Slab;

double Dot(double ax, double ay, double bx, double by) { return ax * bx + ay * by; }

float Cross(const Vector2& a, const Vector2& b, const Vector2& p) {
  return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

struct Hit {
  double t = 0;
  double nx = 0, ny = 0;
};

// Where a ray (origin o, unit direction d) first enters the slab grown by r. The boundary of the
// grown slab is its edges moved out by r and circles of radius r about its corners, so the entry
// is the nearest entering crossing of those. Worked in double, so exact to float.
bool RayIntoGrownSlab(const Slab& s, double ox, double oy, double dx, double dy, double r, double maxT,
                      Hit& out) {
  const Vector2 c[4] = {s.top0, s.top1, s.bottom1, s.bottom0};  // clockwise: outward is left of each edge
  bool inside = true;
  double nearest2 = 1e300;
  for (int i = 0; i < 4; ++i) {
    const Vector2& a = c[i];
    const Vector2& b = c[(i + 1) % 4];
    const double ex = b.x - a.x, ey = b.y - a.y;
    if ((ex * (oy - a.y) - ey * (ox - a.x)) > 0) inside = false;
    const double len2 = ex * ex + ey * ey;
    const double u = len2 > 0 ? std::clamp(Dot(ox - a.x, oy - a.y, ex, ey) / len2, 0.0, 1.0) : 0.0;
    const double qx = ox - (a.x + u * ex), qy = oy - (a.y + u * ey);
    nearest2 = std::min(nearest2, qx * qx + qy * qy);
  }
  if (inside || nearest2 <= r * r) return false;
  bool found = false;
  auto take = [&](double t, double nx, double ny) {
    if (t >= 0 && t <= maxT && (!found || t < out.t)) {
      out = {t, nx, ny};
      found = true;
    }
  };
  for (int i = 0; i < 4; ++i) {
    const Vector2& a = c[i];
    const Vector2& b = c[(i + 1) % 4];
    const double ex = b.x - a.x, ey = b.y - a.y;
    const double len = std::sqrt(ex * ex + ey * ey);
    if (len > 0) {
      // The edge moved out by r, crossed going in.
      const double nx = -ey / len, ny = ex / len;
      const double dn = Dot(dx, dy, nx, ny);
      if (dn < 0) {
        const double t = (r - Dot(ox - a.x, oy - a.y, nx, ny)) / dn;
        const double u = Dot(ox + t * dx - a.x, oy + t * dy - a.y, ex, ey) / (len * len);
        if (u >= 0 && u <= 1) take(t, nx, ny);
      }
    }
    // The rounded corner at a: the first root of |o + t d - a| = r.
    const double px = ox - a.x, py = oy - a.y;
    const double half = Dot(px, py, dx, dy);
    const double disc = half * half - (Dot(px, py, px, py) - r * r);
    if (disc >= 0) {
      const double t = -half - std::sqrt(disc);
      take(t, (px + t * dx) / r, (py + t * dy) / r);
    }
  }
  return found;
}
}  // namespace

GroundStripSlabs::GroundStripSlabs(const GroundStrip& strip, const Vector3& scale) {
  for (std::size_t i = 0; i + 1 < strip.points.size(); ++i) {
    Slab s;
    if (strip.SlabAt(i, scale, s)) slabs_.push_back(s);
  }
  std::stable_sort(slabs_.begin(), slabs_.end(),
                   [](const Slab& a, const Slab& b) { return a.top0.x < b.top0.x; });
  reach_.reserve(slabs_.size());
  float reach = -INFINITY;
  for (const Slab& s : slabs_) reach_.push_back(reach = std::max(reach, s.top1.x));
}

template <typename F>
void GroundStripSlabs::ForEachIn(double lo, double hi, F&& f) const {
  // reach_ only grows: the first slab that can reach lo, then every one that starts by hi.
  auto first = std::lower_bound(reach_.begin(), reach_.end(), lo, [](float r, double x) { return r < x; });
  for (std::size_t i = static_cast<std::size_t>(first - reach_.begin()); i < slabs_.size(); ++i) {
    const Slab& s = slabs_[i];
    if (s.top0.x > hi) break;
    if (s.top1.x >= lo) f(s);
  }
}

bool GroundStripSlabs::Raycast(const Vector2& origin, const Vector2& dir, float maxDistance, float& distance,
                               Vector2& normal) const {
  const double r = GroundStrip::kMargin;
  // A direction made unit in float is so only to a rounding: made unit again in double, a ray that
  // grazes a rounded corner still meets it where the circle is, and the normal there stays unit.
  const double dirLength = std::sqrt(Dot(dir.x, dir.y, dir.x, dir.y));
  if (!(dirLength > 0)) return false;
  const double dx = dir.x / dirLength, dy = dir.y / dirLength;
  const double end = static_cast<double>(origin.x) + dx * maxDistance;
  bool found = false;
  Hit best;
  ForEachIn(std::min<double>(origin.x, end) - r, std::max<double>(origin.x, end) + r, [&](const Slab& s) {
    Hit h;
    if (RayIntoGrownSlab(s, origin.x, origin.y, dx, dy, r, found ? best.t : maxDistance, h) &&
        (!found || h.t < best.t)) {
      best = h;
      found = true;
    }
  });
  if (!found) return false;
  distance = static_cast<float>(best.t);
  normal = {static_cast<float>(best.nx), static_cast<float>(best.ny)};
  return true;
}

bool GroundStripSlabs::Contains(const Vector2& q) const {
  bool inside = false;
  ForEachIn(q.x, q.x, [&](const Slab& s) {
    // Clockwise corners: inside is right of every edge (strictly between the ends in x).
    if (!inside && q.x > s.top0.x && q.x < s.top1.x && Cross(s.top0, s.top1, q) < 0 &&
        Cross(s.top1, s.bottom1, q) < 0 && Cross(s.bottom1, s.bottom0, q) < 0 &&
        Cross(s.bottom0, s.top0, q) < 0)
      inside = true;
  });
  return inside;
}

}  // namespace fl
