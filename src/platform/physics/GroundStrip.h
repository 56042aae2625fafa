#pragma once
// Level terrain: a polyline of points in the object's local x-y plane, extruded `depth` units
// along z (centred on the object). Each segment becomes a solid convex slab reaching `thickness`
// straight down from the line, so a fast wheel meets a volume rather than a thin sheet, the
// solid is where the ground is drawn, and neighbouring slabs share their top corners so nothing
// catches a rolling wheel at a joint. A vertical step has no slab of its own: the slabs on
// either side of it make its face.

#include <vector>

#include "platform/physics/Collider.h"

namespace fl {

class GroundStrip final : public Collider {
  FL_COMPONENT(GroundStrip)

 public:
  static void Describe(ClassBuilder<GroundStrip>& c);

  std::vector<Vector2> points;
  float depth = 4;
  float thickness = 1;

  bool ContainsPoint(const Vector3& worldPoint) const override;

  // The collision margin that grows every slab of the solid (its corners round by it).
  static constexpr float kMargin = 0.01f;

  // The slab under segment i, in the object's frame after `scale`: the segment and the same line
  // `thickness` lower, corners clockwise from the left end of the top. False for a vertical
  // segment, which has none.
  struct Slab {
    Vector2 top0, top1, bottom1, bottom0;
  };
  bool SlabAt(std::size_t i, const Vector3& scale, Slab& out) const;

 private:
  void AppendShapes(ShapeBuild& out, const Vector3& scale) const override;
};

}  // namespace fl
