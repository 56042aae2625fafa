/*
 * Follows a free fall in fixed time steps and casts one ray along each step; the first hit ends
 * the search. The constructor settles the layer mask that both queries share, and without a
 * physics world both report nothing found.
 */
#include "course/LandingPredictor.h"

#include "platform/core/Runtime.h"
#include "platform/physics/PhysicsWorld.h"

LandingPredictor::LandingPredictor(fl::Runtime& rt, float step, float horizon)
    : physics_(rt.Module<fl::PhysicsWorld>()),
      step_(step > 1e-3f ? step : 1e-3f),
      horizon_(horizon),
      mask_(fl::PhysicsWorld::DefaultRaycastLayers) {
  // A layer name that resolves below zero is skipped, since shifting by a negative count is
  // undefined.
  for (const char* layer : {"Motorcycle", "Ragdoll", "Props"}) {
    const int l = rt.NameToLayer(layer);
    if (l >= 0) mask_ &= ~(1 << l);
  }
}

Landing LandingPredictor::Predict(const fl::Vector3& from, const fl::Vector3& velocity) const {
  Landing out;
  if (!physics_) return out;
  const fl::Vector3 g = physics_->Gravity();
  fl::Vector3 p = from, v = velocity;
  for (float t = 0; t < horizon_; t += step_) {
    const fl::Vector3 next = p + v * step_ + g * (0.5f * step_ * step_);
    const fl::Vector3 d = next - p;
    const float len = d.Magnitude();
    fl::RaycastHit hit;
    if (len > 1e-5f && physics_->RaycastAsStepped(p, d / len, len, hit, mask_)) {
      out.found = true;
      out.point = hit.point;
      out.normal = hit.normal;
      // A hit 0.3 along a 0.6 piece begun at t = 0.08, with a 0.04 step, gives 0.10 s.
      out.time = t + step_ * hit.distance / len;
      return out;
    }
    p = next;
    v += g * step_;
  }
  return out;
}

bool LandingPredictor::GroundBelow(const fl::Vector3& from, float depth, fl::Vector3& ground) const {
  fl::RaycastHit hit;
  if (!physics_ || !physics_->RaycastAsStepped(from, {0, -1, 0}, depth, hit, mask_)) return false;
  ground = hit.point;
  return true;
}
