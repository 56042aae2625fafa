/*
 * Measures a wheel against the ground with one downward ray and returns the result as a
 * WheelContact. When no usable ground is hit, found and touching stay false, but the axle's
 * position, velocity and spin are still filled in.
 */
#include "riding/WheelProbe.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

float WheelContact::Slip() const { return std::fabs(RimSpeed() - GroundSpeed()); }

float WheelProbe::Radius(const fl::RigidBody& wheel, float fallback) {
  const auto* sphere = wheel.Object().GetComponent<fl::SphereCollider>();
  if (!sphere) return fallback;
  const fl::Vector3 s = wheel.GetTransform().LossyScale();
  // The largest axis counts, by absolute value, so a mirrored (negative) scale still gives a
  // positive radius.
  return sphere->radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

int WheelProbe::SurfaceLayers(const fl::Runtime& rt) {
  int mask = fl::PhysicsWorld::DefaultRaycastLayers;
  // An unknown layer name that comes back negative is skipped, as a shift by a negative count is
  // undefined.
  for (const char* own : {"Motorcycle", "Ragdoll"})
    if (int layer = rt.NameToLayer(own); layer >= 0) mask &= ~(1 << layer);
  return mask;
}

WheelContact WheelProbe::Probe(fl::Runtime& rt, const fl::RigidBody& wheel, float radius) {
  WheelContact c;
  c.radius = radius;
  c.centre = wheel.GetTransform().Position();
  c.velocity = wheel.VelocityAsStepped();
  c.spin = wheel.AngularVelocityAsStepped().z;
  auto* physics = rt.Module<fl::PhysicsWorld>();
  fl::RaycastHit hit;
  if (!physics || !physics->RaycastAsStepped(c.centre, {0, -1, 0}, radius + kReach, hit, SurfaceLayers(rt)))
    return c;
  // Only ground one can roll on: a wall or the underside of a block is not under the wheel.
  if (hit.normal.y < 0.35f) return c;
  c.found = true;
  c.normal = hit.normal.Normalized();
  // The normal turned a quarter clockwise: flat ground's (0, 1) gives (1, 0).
  c.tangent = {c.normal.y, -c.normal.x, 0};
  // Scaling by normal.y turns the vertical distance into the one perpendicular to the slope:
  // distance 0.425, normal.y 0.8 and radius 0.34 give gap 0.
  c.gap = hit.distance * c.normal.y - radius;
  c.touching = c.gap <= kTouchGap;
  c.point = c.centre - c.normal * radius;
  c.surface = hit.object.Get();
  return c;
}
