/*
 * Watches both wheels on every physics step and throws dust and stones when one of them lands
 * hard. Start measures each wheel's radius, and FixedUpdate then hands each wheel with its own
 * Track to Watch, which counts the time off the ground and remembers the last velocity. On the
 * first touching step Watch works out the impact speed and, if flight time and speed both reach
 * their limits, calls Burst. Burst picks the surface's colours and fills the two particle systems,
 * either of which may be absent.
 */
#include "riding/LandingDust.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Runtime.h"
#include "riding/SurfaceDust.h"

void LandingDust::Describe(fl::ClassBuilder<LandingDust>& c) {
  c.Field("frontWheel", &LandingDust::frontWheel)
      .Field("rearWheel", &LandingDust::rearWheel)
      .Field("puff", &LandingDust::puff)
      .Field("stones", &LandingDust::stones)
      .Field("hardLanding", &LandingDust::hardLanding)
      .Field("minAirTime", &LandingDust::minAirTime)
      .Field("puffCount", &LandingDust::puffCount)
      .Field("minStones", &LandingDust::minStones)
      .Field("maxStones", &LandingDust::maxStones)
      .Field("color", &LandingDust::color)
      .Field("stoneColor", &LandingDust::stoneColor);
}

void LandingDust::Start() {
  if (const fl::RigidBody* w = frontWheel.Get()) front_.radius = WheelProbe::Radius(*w);
  if (const fl::RigidBody* w = rearWheel.Get()) rear_.radius = WheelProbe::Radius(*w);
}

void LandingDust::FixedUpdate() {
  if (const fl::RigidBody* w = frontWheel.Get()) Watch(*w, front_);
  if (const fl::RigidBody* w = rearWheel.Get()) Watch(*w, rear_);
}

void LandingDust::Watch(const fl::RigidBody& wheel, Track& track) {
  const WheelContact c = WheelProbe::Probe(Rt(), wheel, track.radius);
  if (!c.touching) {
    track.airTime += Rt().FixedDeltaTime();
    track.lastVelocity = c.velocity;
    return;
  }
  // Air time is above zero only on the first touching step, because it is cleared below; a wheel
  // that keeps rolling cannot burst again.
  if (track.airTime > 0) {
    // The step that touched has already stopped the wheel: its speed into the ground is the
    // one it came down with the step before (or now, if the contact has not bitten yet).
    const float speed =
        std::max(-fl::Vector3::Dot(track.lastVelocity, c.normal), -fl::Vector3::Dot(c.velocity, c.normal));
    // Recorded for soft touches too; a wheel moving away from the surface gives a negative speed,
    // stored as 0.
    lastTouchSpeed_ = std::max(0.0f, speed);
    if (track.airTime >= minAirTime && speed >= hardLanding) Burst(c, speed);
  }
  track.airTime = 0;
  track.lastVelocity = c.velocity;
}

void LandingDust::Burst(const WheelContact& c, float speed) {
  ++hardLandings_;
  const SurfaceDust* surface = SurfaceDust::Of(c.surface, Rt());
  const fl::Color dust = surface ? surface->color : color;
  const fl::Color stone = surface ? surface->stoneColor : stoneColor;
  // With hardLanding at 6.5, a touch at 9.75 gives 0.5, and 13 or more gives 1.
  const float hard =
      std::clamp((speed - hardLanding) / hardLanding, 0.0f, 1.0f);  // 0 just hard, 1 twice as hard
  if (fl::ParticleSystem* p = puff.Get()) {
    // Out along the ground both ways from the tyre, low, slowed by the air.
    for (int i = 0; i < puffCount; ++i) {
      // Even puffs go against the tangent and odd ones along it, so 22 puffs make 11 each way.
      const float side = i % 2 ? 1.0f : -1.0f;
      fl::ParticleSpawn s;
      s.position = c.point + fl::Vector3{0, 0, p->Range(-0.15f, 0.15f)};
      s.velocity = c.tangent * (side * p->Range(2.0f, 4.5f + 2.0f * hard) + c.velocity.x * 0.15f) +
                   c.normal * p->Range(0.3f, 1.6f) + fl::Vector3{0, 0, p->Range(-1.0f, 1.0f)};
      s.startSize = p->Range(0.35f, 0.55f);
      s.endSize = s.startSize * p->Range(2.5f, 3.5f);
      s.startColor = {dust.r, dust.g, dust.b, 0.85f};
      s.endColor = {dust.r, dust.g, dust.b, 0};
      s.lifetime = p->Range(0.7f, 1.2f);
      s.gravity = 0.05f;
      s.drag = 3;
      p->EmitParticle(s);
    }
  }
  if (fl::ParticleSystem* p = stones.Get()) {
    // With 3 to 6 stones and hard at 0.5, the extra 1.5 rounds to 2, so 5 stones fly.
    const int n = minStones + static_cast<int>(std::lround(hard * static_cast<float>(maxStones - minStones)));
    for (int i = 0; i < n; ++i) {
      fl::ParticleSpawn s;
      s.position = c.point + c.tangent * p->Range(-0.15f, 0.15f);
      s.velocity = c.tangent * p->Range(-2.5f, 2.5f) + c.normal * p->Range(3.0f, 4.5f + hard) +
                   fl::Vector3{0, 0, p->Range(-0.6f, 0.6f)};
      s.startSize = s.endSize = p->Range(0.08f, 0.13f);
      s.startColor = stone;
      s.endColor = {stone.r, stone.g, stone.b, 0.3f};
      s.lifetime = p->Range(0.7f, 1.0f);
      s.gravity = 1;
      p->EmitParticle(s);
    }
  }
}
