/*
 * Hands the physics world a scaled sphere and tests points against the same sphere; both take
 * their size from ScaledRadius, so they agree.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/physics/ShapeBuild.h"

namespace fl {

namespace {
// Absolute values keep mirrored objects positive: radius 0.5 under scale (1, -3, 2) gives 1.5.
float ScaledRadius(float radius, const Vector3& s) {
  return std::fabs(radius) * std::max(std::fabs(s.x), std::max(std::fabs(s.y), std::fabs(s.z)));
}
}  // namespace

void SphereCollider::Describe(ClassBuilder<SphereCollider>& c) {
  c.Base<Collider>().Field("center", &SphereCollider::center).Field("radius", &SphereCollider::radius);
}

void SphereCollider::AppendShapes(ShapeBuild& out, const Vector3& scale) const {
  const float r = ScaledRadius(radius, scale);
  // The negated test turns away a NaN radius as well as zero.
  if (!(r > 0)) return;
  out.AddSphere(Vector3::Scale(center, scale), r, 4.0f / 3.0f * kPi * r * r * r);
}

bool SphereCollider::ContainsPoint(const Vector3& worldPoint) const {
  const Vector3 scale = GetTransform().LossyScale();
  const float r = ScaledRadius(radius, scale);
  return (ToLocalUnscaled(worldPoint) - Vector3::Scale(center, scale)).SqrMagnitude() < r * r;
}

}  // namespace fl
