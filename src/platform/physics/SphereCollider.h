#pragma once
// A sphere collider (wheels): `center` in the object's local frame, `radius` scaled by the
// largest axis of the object's scale.

#include "platform/physics/Collider.h"

namespace fl {

class SphereCollider final : public Collider {
  FL_COMPONENT(SphereCollider)

 public:
  static void Describe(ClassBuilder<SphereCollider>& c);

  Vector3 center;
  float radius = 0.5f;

  bool ContainsPoint(const Vector3& worldPoint) const override;

 private:
  void AppendShapes(ShapeBuild& out, const Vector3& scale) const override;
};

}  // namespace fl
