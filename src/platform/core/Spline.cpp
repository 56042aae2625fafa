#include "platform/core/Spline.h"

#include <cmath>

#include "platform/core/Transform.h"

namespace fl {

void Spline::Describe(ClassBuilder<Spline>& c) {
  c.Field("points", &Spline::points)
      .Field("closed", &Spline::closed)
      .Field("faceAlongPath", &Spline::faceAlongPath);
}

int Spline::SegmentCount() const {
  int n = static_cast<int>(points.size());
  if (n < 2) return 0;
  return closed ? n : n - 1;
}

Vector3 Spline::LocalPosition(float p) const {
  if (points.empty()) return {};
  if (points.size() == 1) return points[0];
  int segs = SegmentCount();
  float t = Clamp01(p) * static_cast<float>(segs);
  int i = std::min(static_cast<int>(std::floor(t)), segs - 1);
  float u = t - static_cast<float>(i);
  int n = static_cast<int>(points.size());
  auto at = [&](int k) -> Vector3 {
    if (closed) return points[static_cast<std::size_t>(((k % n) + n) % n)];
    // Past the ends of an open spline, extend its first and last segments straight on, so
    // the obstacle keeps its pace to the very ends.
    if (k < 0) return points[0] * 2.0f - points[1];
    if (k >= n)
      return points[static_cast<std::size_t>(n - 1)] * 2.0f - points[static_cast<std::size_t>(n - 2)];
    return points[static_cast<std::size_t>(k)];
  };
  const Vector3 p0 = at(i - 1);
  const Vector3 p1 = at(i);
  const Vector3 p2 = at(i + 1);
  const Vector3 p3 = at(i + 2);
  // Uniform Catmull-Rom: passes through every control point.
  float u2 = u * u, u3 = u2 * u;
  return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
          (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
         0.5f;
}

Vector3 Spline::GetPositionOnSpline(float p) const { return GetTransform().TransformPoint(LocalPosition(p)); }

Vector3 Spline::GetTangent(float p) const {
  const float h = 1e-3f;
  float a = Clamp01(p - h), b = Clamp01(p + h);
  if (b - a < 1e-6f) return {1, 0, 0};
  return GetPositionOnSpline(b) - GetPositionOnSpline(a);
}

Quaternion Spline::GetOrientationOnSpline(float p) const {
  if (!faceAlongPath) return GetTransform().Rotation();
  Vector3 t = GetTangent(p);
  if (t.SqrMagnitude() < 1e-12f) return GetTransform().Rotation();
  // In the side view the path lies in x-y: tilt about z with the path's slope, keeping the
  // obstacle upright whichever way along x it travels (a ping-pong run never flips it over).
  if (t.x < 0) t = -t;
  float angle = std::atan2(t.y, t.x) * kRadToDeg;
  return Quaternion::Euler(0, 0, angle);
}

}  // namespace fl
