/*
 * Keeps a list of live particles, ages and moves them once per frame and adds new ones at a steady
 * rate or on request. LateUpdate drives Simulate, which moves the old particles, drops the expired
 * ones and then emits through Emit and SpawnOne. EmitParticle skips the random part and takes a
 * ready-made particle. Both ways in respect maxParticles and add to emitted_. Random values come
 * from one seeded sequence, so the number and order of draws decide what a run looks like.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/render/Display.h"

namespace fl {

void ParticleSystem::Describe(ClassBuilder<ParticleSystem>& c) {
  c.Base<Behaviour>()
      .Field("emissionRate", &ParticleSystem::emissionRate)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("lifetime", &ParticleSystem::lifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSpeedRandom", &ParticleSystem::startSpeedRandom)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("endSize", &ParticleSystem::endSize)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("endColor", &ParticleSystem::endColor)
      .Field("direction", &ParticleSystem::direction)
      .Field("coneAngle", &ParticleSystem::coneAngle)
      .Field("radius", &ParticleSystem::radius)
      .Field("gravityModifier", &ParticleSystem::gravityModifier)
      .Field("drag", &ParticleSystem::drag)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("seed", &ParticleSystem::seed)
      .Field("texture", &ParticleSystem::texture)
      .Method("Play", &ParticleSystem::Play)
      .Method("Stop", &ParticleSystem::Stop)
      .Method("Clear", &ParticleSystem::Clear)
      .Method("Emit", &ParticleSystem::Emit);
}

void ParticleSystem::Play() { playing_ = true; }

// Dropping the owed fraction keeps a later Play() from starting with part of a particle left over.
void ParticleSystem::Stop() {
  playing_ = false;
  emitDebt_ = 0;
}

void ParticleSystem::Clear() { particles_.clear(); }

// splitmix64: tiny, fast and the same on every platform (the standard distributions are not).
float ParticleSystem::Random01() {
  if (!rngSeeded_) {
    // Seeded on first use, so a system added from code gets the seed its creator set.
    rngState_ = 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed));
    rngSeeded_ = true;
  }
  // The state advances by a fixed step and the rest only scrambles a copy of it. The top 24 bits
  // are kept because a float holds 24 bits exactly, so the largest result is 1 - 2^-24 and never
  // rounds up to 1.
  std::uint64_t z = (rngState_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

// A direction spread evenly over the cap of the cone around the system's direction.
Vector3 ParticleSystem::RandomDirection() {
  // A zero direction normalizes to no usable axis, so straight up stands in for it below.
  const Vector3 axis = (GetTransform().Rotation() * direction).Normalized();
  const Vector3 forward = axis.SqrMagnitude() > 0 ? axis : Vector3::Up();
  const float cone = Clamp(coneAngle, 0.0f, 180.0f) * kDegToRad;
  // Equal steps in the cosine cover equal areas of a sphere, which equal steps in the angle would
  // not. For a 60 degree cone the cosine runs from 1 to 0.5, and a draw of 0.5 gives 0.75, about
  // 41 degrees.
  const float cosTheta = 1.0f - Random01() * (1.0f - std::cos(cone));
  const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  const float phi = Random01() * 2.0f * kPi;
  // The cross product shrinks to nothing when both vectors are parallel, so a nearly vertical axis
  // takes Right as its helper instead of Up.
  const Vector3 helper = std::fabs(forward.y) < 0.9f ? Vector3::Up() : Vector3::Right();
  const Vector3 u = Vector3::Cross(forward, helper).Normalized();
  const Vector3 v = Vector3::Cross(forward, u);
  return forward * cosTheta + u * (sinTheta * std::cos(phi)) + v * (sinTheta * std::sin(phi));
}

// Draws in a fixed order: two numbers for the direction, one for the speed if it varies, two for
// the place if there is a radius. Reordering them changes every run made from the same seed.
void ParticleSystem::SpawnOne() {
  Particle p;
  const Vector3 dir = RandomDirection();
  float speed = startSpeed;
  if (startSpeedRandom != 0) speed += (Random01() * 2.0f - 1.0f) * startSpeedRandom;
  p.position = GetTransform().Position();
  // The square root makes up for the outer rings being larger: a draw of 0.25 gives half the
  // radius, and that inner disc holds a quarter of the area.
  if (radius > 0) {
    // Even spread over a disc facing the camera (the x-y plane of the side view).
    const float r = radius * std::sqrt(Random01());
    const float a = Random01() * 2.0f * kPi;
    p.position += Vector3{r * std::cos(a), r * std::sin(a), 0};
  }
  p.velocity = dir * speed;
  p.size = p.startSize = startSize;
  p.endSize = endSize;
  p.color = p.startColor = startColor;
  p.endColor = endColor;
  p.gravity = gravityModifier;
  p.drag = drag;
  // Simulate divides by the lifetime, so it must stay above zero.
  p.lifetime = std::max(lifetime, 1e-4f);
  particles_.push_back(p);
  ++emitted_;
}

void ParticleSystem::Emit(int n) {
  // The size is checked again before each particle: with 998 alive and a limit of 1000, Emit(5)
  // adds two. A negative n adds none.
  for (int i = 0; i < n && static_cast<int>(particles_.size()) < maxParticles; ++i) SpawnOne();
}

bool ParticleSystem::EmitParticle(const ParticleSpawn& s) {
  if (static_cast<int>(particles_.size()) >= maxParticles) return false;
  Particle p;
  p.position = s.position;
  p.velocity = s.velocity;
  p.size = p.startSize = s.startSize;
  p.endSize = s.endSize;
  p.color = p.startColor = s.startColor;
  p.endColor = s.endColor;
  p.gravity = s.gravity;
  p.drag = s.drag;
  p.lifetime = std::max(s.lifetime, 1e-4f);
  particles_.push_back(p);
  ++emitted_;
  return true;
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= kGravity * p.gravity * dt;
    // Without the floor at zero, a drag of 5 over a 0.25 s step would give the factor -0.25 and
    // send the particle backwards.
    if (p.drag > 0) p.velocity *= std::max(0.0f, 1.0f - p.drag * dt);
    p.position += p.velocity * dt;
    const float t = Clamp01(p.age / p.lifetime);
    p.color = Color::Lerp(p.startColor, p.endColor, t);
    p.size = Lerp(p.startSize, p.endSize, t);
  }
  // Removal comes before emission, so the places of expired particles can be filled in the same
  // step.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!playing_) return;
  // At a rate of 10 and steps of 0.016 s the debt grows by 0.16: the seventh step reaches 1.12,
  // emits one and carries 0.12 over. Whole particles refused by the limit are not owed again.
  emitDebt_ += std::max(0.0f, emissionRate) * dt;
  const int due = static_cast<int>(emitDebt_);
  emitDebt_ -= static_cast<float>(due);
  Emit(due);
}

void ParticleSystem::OnEnable() {
  if (Display* d = Rt().Module<Display>()) d->Join(*this);
  // Applies each time the component is enabled, not just the first, as OnDisable stops and clears
  // the system.
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  if (Display* d = Rt().Module<Display>()) d->Leave(*this);
  Stop();
  Clear();
}

// After every Update: the game has moved the emitter and asked for its particles by now.
void ParticleSystem::LateUpdate() { Simulate(Rt().DeltaTime()); }

}  // namespace fl
