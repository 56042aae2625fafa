#pragma once
// What a collider hands the physics world when it is built: its convex parts, placed in the
// collider object's frame with the object's world scale already applied, each with its volume
// (the body's centre of mass and inertia are weighed by it). The physics world makes the Bullet
// shapes (BulletSceneShapes.cpp), so colliders never see Bullet.

#include <vector>

#include "platform/core/Math.h"

namespace fl {

class ShapeBuild {
 public:
  virtual ~ShapeBuild() = default;

  // A box of half extents `half` around `center`, its rounding margin `margin` inside it.
  virtual void AddBox(const Vector3& center, const Vector3& half, float margin, float volume) = 0;
  virtual void AddSphere(const Vector3& center, float radius, float volume) = 0;
  // A capsule along the axis `axis` (0 x, 1 y, 2 z): `length` is its straight part between
  // the caps.
  virtual void AddCapsule(const Vector3& center, int axis, float radius, float length, float volume) = 0;
  // The convex hull of `points` (in the object's frame), grown by `margin`.
  virtual void AddHull(const std::vector<Vector3>& points, float margin, float volume) = 0;
};

}  // namespace fl
