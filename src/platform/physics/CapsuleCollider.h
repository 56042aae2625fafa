#pragma once
// A capsule collider (the rider's limbs): `height` is the whole length including both caps,
// along the local axis `direction` (0 x, 1 y, 2 z); a height below 2 × radius is a sphere.

#include "platform/physics/Collider.h"

namespace fl {

class CapsuleCollider final : public Collider {
  FL_COMPONENT(CapsuleCollider)

 public:
  static void Describe(ClassBuilder<CapsuleCollider>& c);

  Vector3 center;
  float radius = 0.5f;
  float height = 2;
  int direction = 1;

  bool ContainsPoint(const Vector3& worldPoint) const override;

 private:
  // Radius and half the length of the straight part after the object's scale.
  void Scaled(const Vector3& scale, float& r, float& halfSegment) const;
  void AppendShapes(ShapeBuild& out, const Vector3& scale) const override;
};

}  // namespace fl
