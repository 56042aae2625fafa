#pragma once
// A smooth path through control points (Catmull-Rom), for obstacles that move along the
// course. Queried at a normalised parameter p in [0, 1]: the position there and the
// orientation (facing along the path, up as close to the world's up as the path allows).

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"
#include "platform/core/Math.h"

namespace fl {

class Spline : public Component {
  FL_COMPONENT(Spline)

 public:
  static void Describe(ClassBuilder<Spline>& c);

  // Control points in the spline object's local space.
  std::vector<Vector3> points;
  // A closed spline runs from the last point back to the first.
  bool closed = false;
  // When set, the orientation tilts with the path's slope; off keeps the spline object's own
  // rotation all along.
  bool faceAlongPath = true;

  Vector3 GetPositionOnSpline(float p) const;
  Quaternion GetOrientationOnSpline(float p) const;
  Vector3 GetTangent(float p) const;  // world space, not normalised

 private:
  Vector3 LocalPosition(float p) const;
  int SegmentCount() const;
};

}  // namespace fl
