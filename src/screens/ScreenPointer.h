#pragma once
// The older screens find what the pointer points at the way the level select always has: a ray
// from the main camera through a screen point into the physics world. The engine leaves
// pointer enter and leave to the code that needs them, so ScreenPointer also keeps track of
// whether the pointer is over one object and tells its behaviour when that changes.

#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"

namespace fl {
class Behaviour;
class Runtime;
}  // namespace fl

class ScreenPointer {
 public:
  // The nearest collider under a screen point (pixels from the lower-left corner) seen by the
  // main camera. False when there is no camera, no physics or nothing there.
  static bool Cast(fl::Runtime& rt, fl::Vector2 screenPoint, fl::RaycastHit& hit);
  static bool Cast(fl::Runtime& rt, fl::Vector2 screenPoint);

  // Casts through the mouse position and calls owner.OnPointerEnter() or OnPointerExit() when
  // the pointer has come onto or gone off a collider of the owner's object since the last call.
  void Track(fl::Behaviour& owner);
  bool Over() const { return over_; }

 private:
  bool over_ = false;
};
