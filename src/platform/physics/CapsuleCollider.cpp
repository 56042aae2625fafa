/*
 * Turns a capsule's fields and its object's scale into a collision shape and answers point tests.
 * Both paths take their sizes from Scaled, so the shape and the test agree.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/physics/ShapeBuild.h"

namespace fl {

namespace {
float Axis(const Vector3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
}  // namespace

void CapsuleCollider::Describe(ClassBuilder<CapsuleCollider>& c) {
  c.Base<Collider>()
      .Field("center", &CapsuleCollider::center)
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
}

// The wider of the two cross axes sets the radius. With radius 0.5, height 2, direction 1 and
// scale (1, 2, 3), r is 1.5 and halfSegment is 4 / 2 - 1.5 = 0.5.
void CapsuleCollider::Scaled(const Vector3& scale, float& r, float& halfSegment) const {
  const int d = std::clamp(direction, 0, 2);
  const float across = std::max(std::fabs(Axis(scale, (d + 1) % 3)), std::fabs(Axis(scale, (d + 2) % 3)));
  r = std::fabs(radius) * across;
  halfSegment = std::max(0.0f, std::fabs(height * Axis(scale, d)) * 0.5f - r);
}

void CapsuleCollider::AppendShapes(ShapeBuild& out, const Vector3& scale) const {
  float r = 0, half = 0;
  Scaled(scale, r, half);
  // Adds no part for a zero radius; BuildShape then logs a warning.
  if (!(r > 0)) return;
  const Vector3 at = Vector3::Scale(center, scale);
  const float volume = kPi * r * r * (2 * half) + 4.0f / 3.0f * kPi * r * r * r;
  if (half < 1e-4f) {
    out.AddSphere(at, r, volume);
    return;
  }
  // Bullet's length leaves out the caps, hence 2 * half.
  out.AddCapsule(at, std::clamp(direction, 0, 2), r, 2 * half, volume);
}

bool CapsuleCollider::ContainsPoint(const Vector3& worldPoint) const {
  const Vector3 scale = GetTransform().LossyScale();
  float r = 0, half = 0;
  Scaled(scale, r, half);
  // Clamping removes the part of d along the segment: with half 0.5, d.y = 0.8 leaves 0.3 to
  // compare with r.
  Vector3 d = ToLocalUnscaled(worldPoint) - Vector3::Scale(center, scale);
  // Distance to the capsule's straight segment.
  switch (std::clamp(direction, 0, 2)) {
    case 0:
      d.x -= std::clamp(d.x, -half, half);
      break;
    case 1:
      d.y -= std::clamp(d.y, -half, half);
      break;
    default:
      d.z -= std::clamp(d.z, -half, half);
      break;
  }
  return d.SqrMagnitude() < r * r;
}

}  // namespace fl
