/*
 * Aims an object from one mount at another and optionally stretches it over the gap, from the
 * mounts' current positions.
 */
#include "riding/ShockLink.h"

#include <cmath>

void ShockLink::Describe(fl::ClassBuilder<ShockLink>& c) {
  c.Field("from", &ShockLink::from)
      .Field("to", &ShockLink::to)
      .Field("length", &ShockLink::length)
      .Field("stretch", &ShockLink::stretch);
}

void ShockLink::Place() {
  if (!from || !to) return;
  const fl::Vector3 a = from->Position();
  const fl::Vector3 b = to->Position();
  span_ = fl::Vector3::Distance(a, b);
  // The target in the mount's own frame: the turn about its z that aims +y there.
  const fl::Vector3 local = from->InverseTransformPoint(b);
  // Turning +y by d about z gives (-sin d, cos d), hence atan2(-x, y): a target at local (1, 0)
  // gives -90 degrees.
  const float degrees = std::atan2(-local.x, local.y) * 57.29578f;
  fl::Transform& t = GetTransform();
  t.SetPositionAndRotation(a, from->Rotation() * fl::Quaternion::AngleAxis(degrees, fl::Vector3::Forward()));
  if (stretch && length > 0) {
    fl::Vector3 s = t.LocalScale();
    const fl::Transform* parent = t.Parent();
    const float parentY = parent ? parent->LossyScale().y : 1.0f;
    // The parent's scale is divided out: span 0.6, length 0.5 and parent scale 2 give 0.6.
    s.y = parentY > 0 ? span_ / length / parentY : s.y;
    t.SetLocalScale(s);
  }
}
