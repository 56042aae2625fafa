#pragma once
// The soft shadow under the bike and rider: each frame a ray goes straight down from the
// chassis, and this object's mesh (a flat ellipse of rings that fade outward) is laid on the
// surface it meets, tilted with the slope. The higher the bike flies, the smaller and fainter
// the shadow; with nothing below within `reach` it is not drawn. The ray meets the world as
// the physics last left it, so the shadow never changes the ride.

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"
#include "platform/core/Transform.h"

namespace fl {
class MeshRenderer;
}

class GroundShadow : public fl::Behaviour {
  FL_COMPONENT(GroundShadow)

 public:
  static void Describe(fl::ClassBuilder<GroundShadow>& c);

  fl::Ref<fl::Transform> body;       // where the ray starts: the bike's chassis
  float reach = 6;                   // metres below the chassis it looks for ground
  float opacity = 0.5f;              // right under a chassis that touches the ground
  float smallest = 0.45f;            // the shadow's size at `reach`, against its size on the ground
  float lift = 0.03f;                // metres above the surface, so the ground never covers it
  fl::Vector3 size{1.9f, 1, 0.75f};  // the ellipse on the ground, in metres

  // What the last frame found: whether there is ground below and how far down.
  bool Grounded() const { return grounded_; }
  float Height() const { return height_; }

  void Start() override;
  void LateUpdate() override;

 private:
  int mask_ = 0;
  bool grounded_ = false;
  float height_ = 0;
  fl::Color color_;
  fl::MeshRenderer* mesh_ = nullptr;
};
