#pragma once
// Where a wheel stands against the ground, for the effects that dress the ride (dust, landing
// puffs): a ray straight down from the axle and the wheel's velocities, all read as the last
// physics step left them, so looking never changes where the bike goes.

#include "platform/core/Math.h"

namespace fl {
class RigidBody;
class Runtime;
class SceneObject;
}  // namespace fl

struct WheelContact {
  bool found = false;     // ground below the wheel within reach
  bool touching = false;  // the tyre is on it
  float gap = 0;          // from the tyre to the surface, along the surface's normal
  fl::Vector3 centre;     // the axle
  fl::Vector3 point;      // the contact patch (below the axle on the surface)
  fl::Vector3 normal{0, 1, 0};
  fl::Vector3 tangent{1, 0, 0};  // along the surface, toward +x
  fl::Vector3 velocity;          // the axle's
  float spin = 0;                // radians per second about z (negative rolls toward +x)
  float radius = 0;
  const fl::SceneObject* surface = nullptr;

  // The tyre's speed at its rim, toward +x along the surface, and the axle's over the ground.
  float RimSpeed() const { return -spin * radius; }
  float GroundSpeed() const { return fl::Vector3::Dot(velocity, tangent); }
  // How fast the tyre slides over the surface: zero when it rolls, the rim speed when it spins
  // on the spot, the ground speed when it is locked.
  float Slip() const;
};

class WheelProbe {
 public:
  // Tyre-to-surface gaps up to this count as touching (the ground's collision margin and the
  // contact's own give).
  static constexpr float kTouchGap = 0.04f;
  // How far below the tyre the ray looks.
  static constexpr float kReach = 1.0f;

  // The wheel's radius from its sphere collider and scale; `fallback` without one.
  static float Radius(const fl::RigidBody& wheel, float fallback = 0.34f);
  static WheelContact Probe(fl::Runtime& rt, const fl::RigidBody& wheel, float radius);
  // Every layer a ray may hit but the bike's and the rider's own.
  static int SurfaceLayers(const fl::Runtime& rt);
};
