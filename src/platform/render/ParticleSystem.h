#pragma once
// Simple particles for dust, sparks and the flip stings: each particle leaves the object's
// position in a random direction inside a cone, falls with a share of gravity, and fades and
// grows from its start colour and size to its end colour and size over its lifetime. The
// particles live in world space (the dust stays behind the wheel that threw it). The random
// numbers come from the system's own seed, so a run repeats exactly.
//
// A game effect can also throw single particles of its own making (EmitParticle): each carries
// its own colours, sizes, share of gravity and air drag, so one system holds dust of several
// sizes or stones next to the puff they came with.
//
// The renderer draws Particles() as camera-facing squares with the texture named in `texture`.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"
#include "platform/core/Math.h"

namespace fl {

struct Particle {
  Vector3 position;
  Vector3 velocity;
  float size = 1;
  Color color;
  float age = 0;       // seconds since it was emitted
  float lifetime = 1;  // it disappears when age reaches this
  // What it grows and fades between over its life, and what moves it.
  float startSize = 1, endSize = 1;
  Color startColor{1, 1, 1, 1}, endColor{1, 1, 1, 0};
  float gravity = 0;  // share of gravity
  float drag = 0;     // share of its speed the air takes per second
};

// One particle as a game effect throws it.
struct ParticleSpawn {
  Vector3 position;
  Vector3 velocity;
  float lifetime = 1;
  float startSize = 1, endSize = 1;
  Color startColor{1, 1, 1, 1}, endColor{1, 1, 1, 0};
  float gravity = 0;
  float drag = 0;
};

class ParticleSystem final : public Behaviour {
  FL_COMPONENT(ParticleSystem)

 public:
  static void Describe(ClassBuilder<ParticleSystem>& c);

  float emissionRate = 10;     // particles per second while playing
  int maxParticles = 1000;     // emission stops while this many are alive
  float lifetime = 1;          // seconds
  float startSpeed = 5;        // world units per second
  float startSpeedRandom = 0;  // the speed varies by up to this much either way
  float startSize = 1;
  float endSize = 1;
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 0};
  Vector3 direction{0, 1, 0};  // in the object's own axes
  float coneAngle = 25;        // degrees from the direction
  float radius = 0;            // particles start anywhere within this distance of the object
  float gravityModifier = 0;   // share of gravity (9.81 downward) that pulls the particles
  float drag = 0;              // share of their speed the air takes per second
  bool playOnAwake = true;
  int seed = 1;
  std::string texture = "textures/particle.png";

  static constexpr float kGravity = 9.81f;

  void Play();
  // Stops emitting; the particles already out live their lives.
  void Stop();
  // Removes every particle at once.
  void Clear();
  // Emitting continuously.
  bool IsPlaying() const { return playing_; }
  // Emitting or still showing particles.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  // Throws out n particles at once, playing or not (still capped by maxParticles).
  void Emit(int n);
  // Throws out one particle as given; false when maxParticles are alive already.
  bool EmitParticle(const ParticleSpawn& spawn);
  // The system's own random numbers (from its seed): in [0, 1), and in [lo, hi).
  float Random01();
  float Range(float lo, float hi) { return lo + (hi - lo) * Random01(); }
  // Moves the particles on by dt seconds and emits what the rate asks for meanwhile.
  void Simulate(float dt);

  const std::vector<Particle>& Particles() const { return particles_; }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  // Particles emitted since the system was made (also those gone since).
  long long EmittedCount() const { return emitted_; }

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  Vector3 RandomDirection();
  void SpawnOne();

  std::vector<Particle> particles_;
  bool playing_ = false;
  float emitDebt_ = 0;  // fractions of a particle the rate owes
  long long emitted_ = 0;
  std::uint64_t rngState_ = 0;
  bool rngSeeded_ = false;
};

}  // namespace fl
