#pragma once
// A box collider: `center` and `size` in the object's local frame (scaled with the object).

#include "platform/physics/Collider.h"

namespace fl {

class BoxCollider final : public Collider {
  FL_COMPONENT(BoxCollider)

 public:
  static void Describe(ClassBuilder<BoxCollider>& c);

  Vector3 center;
  Vector3 size = Vector3::One();

  bool ContainsPoint(const Vector3& worldPoint) const override;

 private:
  void AppendShapes(ShapeBuild& out, const Vector3& scale) const override;
};

}  // namespace fl
