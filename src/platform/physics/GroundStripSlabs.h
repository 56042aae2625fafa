#pragma once
// The slabs of a placed ground strip, kept in order along x, for ray casts in the strip's own
// plane. Rays are worked out here exactly against the slabs grown by the collision margin, as the
// physics world builds them; Bullet's general convex cast of a ray against each slab was most of
// a ray's cost, and stops short of the same hit by up to about half the margin.

#include <vector>

#include "platform/physics/GroundStrip.h"

namespace fl {

class GroundStripSlabs {
 public:
  GroundStripSlabs() = default;
  GroundStripSlabs(const GroundStrip& strip, const Vector3& scale);

  // The ray from `origin` along the unit direction `dir` (the object's unscaled frame): the
  // distance to where it first enters a grown slab within maxDistance, and the outward normal
  // there. A slab that already holds the origin is not met (the convex cast finds no surface
  // to enter there either).
  bool Raycast(const Vector2& origin, const Vector2& dir, float maxDistance, float& distance,
               Vector2& normal) const;
  // Whether the point is strictly inside a slab (not grown): GroundStrip::ContainsPoint in the
  // object's frame.
  bool Contains(const Vector2& p) const;

 private:
  // The slabs that reach into [lo, hi] in x.
  template <typename F>
  void ForEachIn(double lo, double hi, F&& f) const;

  std::vector<GroundStrip::Slab> slabs_;  // by their left end
  std::vector<float> reach_;              // the furthest right end of slabs_[0..i]
};

}  // namespace fl
