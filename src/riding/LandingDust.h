#pragma once
// A hard landing shows: when a wheel comes down onto the ground faster than `hardLanding`
// (its speed into the surface the step before it touched), a puff of dust spreads out along the
// ground both ways from the tyre and a few small stones fly up and fall. A soft landing or a
// wheel rolling over bumps throws nothing. The colours come from the surface (SurfaceDust).
// It only reads the ride (as the last physics step left it) and throws particles.

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ParticleSystem.h"
#include "riding/WheelProbe.h"

class LandingDust : public fl::Behaviour {
  FL_COMPONENT(LandingDust)

 public:
  static void Describe(fl::ClassBuilder<LandingDust>& c);

  fl::Ref<fl::RigidBody> frontWheel, rearWheel;
  fl::Ref<fl::ParticleSystem> puff;    // the dust
  fl::Ref<fl::ParticleSystem> stones;  // the stones
  // m/s into the surface, about a 2 m drop onto the flat: the autopilot's rides of the meadow
  // levels touch down at 1-4 m/s rolling over crests and at 6-15 m/s off the kickers.
  float hardLanding = 6.5f;
  // A wheel must have been off the ground this long for its touch to be a landing.
  float minAirTime = 0.1f;
  int puffCount = 22;
  int minStones = 3, maxStones = 6;        // more for a harder landing
  fl::Color color{0.55f, 0.43f, 0.3f, 1};  // without a SurfaceDust on the level
  fl::Color stoneColor{0.25f, 0.2f, 0.16f, 1};

  // Hard landings shown since the start, and the speed of the last touch of either wheel.
  int HardLandings() const { return hardLandings_; }
  float LastTouchSpeed() const { return lastTouchSpeed_; }

  void Start() override;
  void FixedUpdate() override;

 private:
  struct Track {
    float radius = 0;
    float airTime = 0;         // seconds off the ground
    fl::Vector3 lastVelocity;  // the axle's, the step before
  };
  void Watch(const fl::RigidBody& wheel, Track& track);
  void Burst(const WheelContact& c, float speed);

  Track front_, rear_;
  int hardLandings_ = 0;
  float lastTouchSpeed_ = 0;
};
