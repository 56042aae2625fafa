#pragma once
// A part drawn between two mounts on different bodies: the rear shock between its frame mount
// and its swingarm mount, a fork tube between the top clamp and the axle. Every frame it puts
// its object on the `from` mount, turns it about the mount's z axis so its +y points at the `to`
// mount and, when `stretch` is set, scales its y so a model `length` long spans the gap. So the
// spring is drawn shorter as the swingarm rises, and two tubes each anchored at one end slide
// over each other like a telescope.

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"
#include "platform/core/Transform.h"

class ShockLink : public fl::Behaviour {
  FL_COMPONENT(ShockLink)

 public:
  static void Describe(fl::ClassBuilder<ShockLink>& c);

  fl::Ref<fl::Transform> from, to;
  float length = 1;      // the model's own length along +y, at scale 1
  bool stretch = false;  // scale y to the mounts' distance, or keep the model's length

  // The mounts' distance, as last placed.
  float Span() const { return span_; }
  void Place();

  void Start() override { Place(); }
  void LateUpdate() override { Place(); }

 private:
  float span_ = 0;
};
