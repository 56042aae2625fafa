/*
 * Keeps a short ring of rider and chassis velocities while the ride goes on, then judges the
 * surface hit on the first physics step that sees the crash flag. From there control runs once
 * through the search for the nearest surface, the speed test against the stored velocities and, if
 * both steepness and speed pass, the particle burst. Recording stops while the flag is up, so the
 * history still holds the motion from before the crash.
 */
#include "riding/CrashSparks.h"

#include <algorithm>
#include <cmath>

#include "course/CourseRider.h"
#include "platform/core/Runtime.h"
#include "platform/physics/PhysicsWorld.h"
#include "riding/WheelProbe.h"

void CrashSparks::Describe(fl::ClassBuilder<CrashSparks>& c) {
  c.Field("rider", &CrashSparks::rider)
      .Field("bike", &CrashSparks::bike)
      .Field("particles", &CrashSparks::particles)
      .Field("minSpeed", &CrashSparks::minSpeed)
      .Field("steepness", &CrashSparks::steepness)
      .Field("reach", &CrashSparks::reach)
      .Field("count", &CrashSparks::count);
}

void CrashSparks::FixedUpdate() {
  if (!CourseRider::crash) {
    crashSeen_ = false;
    Moment m;
    if (const fl::RigidBody* r = rider.Get()) m.rider = r->VelocityAsStepped();
    if (const fl::RigidBody* b = bike.Get()) m.bike = b->VelocityAsStepped();
    history_[static_cast<std::size_t>(recorded_ % kHistory)] = m;
    ++recorded_;
    return;
  }
  // One look per crash; the latch opens again only on a step where the crash flag is down.
  if (crashSeen_) return;
  crashSeen_ = true;
  Look();
}

bool CrashSparks::Nearest(const fl::Vector3& from, fl::RaycastHit& out) const {
  auto* physics = Rt().Module<fl::PhysicsWorld>();
  if (!physics) return false;
  const int layers = WheelProbe::SurfaceLayers(Rt());
  bool any = false;
  constexpr int kRays = 16;
  // Sixteen rays, 22.5 degrees apart, fan out in the xy plane; out stays untouched when none hits.
  for (int i = 0; i < kRays; ++i) {
    const float a = static_cast<float>(i) * 2.0f * fl::kPi / kRays;
    fl::RaycastHit hit;
    if (!physics->RaycastAsStepped(from, {std::cos(a), std::sin(a), 0}, reach, hit, layers)) continue;
    if (!any || hit.distance < out.distance) out = hit;
    any = true;
  }
  return any;
}

float CrashSparks::SpeedInto(const fl::Vector3& normal, bool ofRider) const {
  float fastest = 0;
  for (int i = 0; i < std::min(recorded_, kHistory); ++i) {
    const Moment& m = history_[static_cast<std::size_t>(i)];
    // The normal points away from the surface, so motion into it gives a negative dot product.
    // Slot order doesn't matter for a maximum, and starting from 0 makes pure retreat count as no
    // impact.
    fastest = std::max(fastest, -fl::Vector3::Dot(ofRider ? m.rider : m.bike, normal));
  }
  return fastest;
}

void CrashSparks::Look() {
  sparked_ = false;
  impactSpeed_ = 0;
  struct Candidate {
    const fl::RigidBody* body;
    bool isRider;
  };
  fl::RaycastHit best;
  bool found = false, bestIsRider = false;
  for (Candidate c : {Candidate{rider.Get(), true}, Candidate{bike.Get(), false}}) {
    if (!c.body) continue;
    fl::RaycastHit hit;
    if (!Nearest(c.body->GetTransform().Position(), hit)) continue;
    if (!found || hit.distance < best.distance) {
      best = hit;
      bestIsRider = c.isRider;
      found = true;
    }
  }
  if (!found) return;
  const fl::Vector3 n = best.normal.Normalized();
  impactSpeed_ = SpeedInto(n, bestIsRider);
  // With steepness 0.55, surfaces tilted less than about 57 degrees throw nothing. The impact
  // speed stays readable even then.
  if (std::fabs(n.y) > steepness || impactSpeed_ < minSpeed) return;
  sparked_ = true;
  Burst(best.point, n, impactSpeed_);
}

void CrashSparks::Burst(const fl::Vector3& at, const fl::Vector3& normal, float speed) {
  fl::ParticleSystem* p = particles.Get();
  if (!p) return;
  // With minSpeed 4, an impact at 4 m/s gives 0.5, 8 gives 1, and 12 or more gives 1.5.
  const float hard = std::clamp(speed / (2 * minSpeed), 0.5f, 1.5f);
  // Off the wall and mostly up, in a wide fan; hot white-yellow cooling to orange as they fall.
  const fl::Vector3 up{0, 1, 0};
  for (int i = 0; i < count; ++i) {
    fl::ParticleSpawn s;
    s.position = at + normal * 0.03f + fl::Vector3{0, p->Range(-0.15f, 0.15f), p->Range(-0.2f, 0.2f)};
    const fl::Vector3 dir = (normal * p->Range(0.3f, 1.0f) + up * p->Range(-0.2f, 1.2f) +
                             fl::Vector3{0, 0, p->Range(-0.5f, 0.5f)})
                                .Normalized();
    s.velocity = dir * (p->Range(3.0f, 7.5f) * hard);
    s.startSize = p->Range(0.08f, 0.14f);
    s.endSize = s.startSize * 0.5f;
    s.startColor = {1.0f, 0.95f, 0.6f, 1};
    s.endColor = {1.0f, 0.45f, 0.05f, 0.15f};
    s.lifetime = p->Range(0.35f, 0.7f);
    s.gravity = 1;
    s.drag = 0.8f;
    p->EmitParticle(s);
  }
}
