/*
 * Turns the box's centre and size into one collision shape, and tests points against the same
 * scaled box.
 */
#include "platform/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/physics/ShapeBuild.h"

namespace fl {

namespace {
// Keeps half extents positive when an object is mirrored by a negative scale.
Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
}  // namespace

void BoxCollider::Describe(ClassBuilder<BoxCollider>& c) {
  c.Base<Collider>().Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}

void BoxCollider::AppendShapes(ShapeBuild& out, const Vector3& scale) const {
  const Vector3 half = Abs(Vector3::Scale(size, scale)) * 0.5f;
  // Also sets the margin: a smallest half extent of 0.1 gives 0.02, and from 0.2 up it stays 0.04.
  const float smallest = std::min(half.x, std::min(half.y, half.z));
  // A box flat on some axis adds no shape.
  if (!(smallest > 0)) return;
  // Bullet's default margin would round off a thin box; keep it inside a fifth of it.
  out.AddBox(Vector3::Scale(center, scale), half, std::min(0.04f, smallest * 0.2f),
             8 * half.x * half.y * half.z);
}

bool BoxCollider::ContainsPoint(const Vector3& worldPoint) const {
  const Vector3 scale = GetTransform().LossyScale();
  const Vector3 d = ToLocalUnscaled(worldPoint) - Vector3::Scale(center, scale);
  const Vector3 half = Abs(Vector3::Scale(size, scale)) * 0.5f;
  // Strict comparisons leave points on the surface outside, so a flat box contains nothing.
  return std::fabs(d.x) < half.x && std::fabs(d.y) < half.y && std::fabs(d.z) < half.z;
}

}  // namespace fl
