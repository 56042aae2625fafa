/*
 * Turns a wheel's ground contact into dust on each physics step. Start measures the wheel's
 * radius, which the probe in FixedUpdate needs; the contact then gives the surface's colour and a
 * particle rate. The rate builds up in a running debt, and Throw emits one particle for each whole
 * unit of it.
 */
#include "riding/WheelDust.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Runtime.h"
#include "riding/SurfaceDust.h"

void WheelDust::Describe(fl::ClassBuilder<WheelDust>& c) {
  c.Field("wheel", &WheelDust::wheel)
      .Field("particles", &WheelDust::particles)
      .Field("tinted", &WheelDust::tinted)
      .Field("ratePerSlip", &WheelDust::ratePerSlip)
      .Field("ratePerSpeed", &WheelDust::ratePerSpeed)
      .Field("maxRate", &WheelDust::maxRate)
      .Field("size", &WheelDust::size)
      .Field("sizePerSlip", &WheelDust::sizePerSlip)
      .Field("maxSize", &WheelDust::maxSize)
      .Field("growth", &WheelDust::growth)
      .Field("lifetime", &WheelDust::lifetime)
      .Field("color", &WheelDust::color)
      .Field("opacity", &WheelDust::opacity);
}

float WheelDust::Rate(float slip, float speed) const {
  // With the default rates, slip 4 and speed 10 give 20 + 6 = 26 per second; slip 10 would give 56
  // and is held at 40.
  return std::min(maxRate, ratePerSlip * std::max(0.0f, slip) + ratePerSpeed * std::fabs(speed));
}

void WheelDust::Start() {
  if (const fl::RigidBody* w = wheel.Get()) radius_ = WheelProbe::Radius(*w);
}

void WheelDust::FixedUpdate() {
  const fl::RigidBody* w = wheel.Get();
  if (!w || !particles) return;
  contact_ = WheelProbe::Probe(Rt(), *w, radius_);
  if (!contact_.touching) {
    // A fraction owed before a jump is dropped, so it does not count toward the landing's dust.
    debt_ = 0;
    return;
  }
  // Looks the dust up again only on a new surface or while none is held, which spares the parent
  // walk and scene search on most steps of a steady ride.
  if (contact_.surface != surfaceSeen_ || !surfaceDust_) {
    surfaceSeen_ = contact_.surface;
    surfaceDust_ = SurfaceDust::Of(contact_.surface, Rt());
  }
  const fl::Color dust = surfaceDust_ ? surfaceDust_->color : color;
  if (fl::ParticleSystem* other = tinted.Get()) {
    other->startColor = {dust.r, dust.g, dust.b, other->startColor.a};
    other->endColor = {dust.r, dust.g, dust.b, other->endColor.a};
  }
  const float slip = contact_.Slip();
  // At 26 per second and a step of 0.02 s, each step adds 0.52: the second step throws one
  // particle and carries 0.04 over.
  debt_ += Rate(slip, contact_.GroundSpeed()) * Rt().FixedDeltaTime();
  for (; debt_ >= 1; debt_ -= 1) Throw(dust, slip);
}

void WheelDust::Throw(const fl::Color& dust, float slip) {
  fl::ParticleSystem& p = *particles;
  const WheelContact& c = contact_;
  // The tyre drags the dirt the way its patch slides over the ground: back under wheelspin,
  // forward under a locked wheel; mostly up and out, slowed quickly by the air.
  const float along = c.GroundSpeed() - c.RimSpeed() >= 0 ? 1.0f : -1.0f;
  // Beyond 10 m/s of slide the throw gets no faster: along the surface it stays within 2.5 to 4.5
  // m/s.
  const float kick = std::min(slip, 10.0f);
  fl::ParticleSpawn s;
  s.position = c.point + c.tangent * p.Range(-0.08f, 0.08f) + fl::Vector3{0, 0, p.Range(-0.1f, 0.1f)};
  s.velocity = c.tangent * (along * p.Range(0.25f, 0.45f) * kick) +
               c.normal * p.Range(0.6f, 1.2f + 0.15f * kick) + fl::Vector3{0, 0, p.Range(-0.4f, 0.4f)};
  // The random factor comes after the cap, so a particle can start at up to 1.2 times maxSize.
  s.startSize = std::min(maxSize, size + sizePerSlip * slip) * p.Range(0.8f, 1.2f);
  s.endSize = s.startSize * growth;
  s.startColor = {dust.r, dust.g, dust.b, opacity};
  s.endColor = {dust.r, dust.g, dust.b, 0};
  s.lifetime = lifetime * p.Range(0.7f, 1.2f);
  s.gravity = 0.05f;
  s.drag = 2.5f;
  p.EmitParticle(s);
}
