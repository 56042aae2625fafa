#pragma once
// Sparks when the bike or its rider crashes into a wall: at the moment of the crash it looks
// around the rider and the chassis for the nearest surface; when that is steep (a wall, the
// face of a block or a step: its normal mostly level) and was met at speed, a burst of bright
// yellow-orange sparks flies off it, falls and fades quickly. A crash onto flat ground throws
// none. It only reads the ride (as the last physics step left it) and throws particles.

#include <array>

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ParticleSystem.h"

class CrashSparks : public fl::Behaviour {
  FL_COMPONENT(CrashSparks)

 public:
  static void Describe(fl::ClassBuilder<CrashSparks>& c);

  fl::Ref<fl::RigidBody> rider;  // the rider's torso
  fl::Ref<fl::RigidBody> bike;   // the chassis
  fl::Ref<fl::ParticleSystem> particles;
  float minSpeed = 4;       // m/s into the wall, over the last moments before the crash
  float steepness = 0.55f;  // the surface's normal may point up at most this much (|y|)
  float reach = 0.9f;       // how far from the rider's or chassis's centre the wall may be
  int count = 36;

  // Whether the last crash threw sparks, and the speed into the surface it found.
  bool Sparked() const { return sparked_; }
  float ImpactSpeed() const { return impactSpeed_; }

  void FixedUpdate() override;

 private:
  static constexpr int kHistory = 12;  // physics steps of velocities kept (a quarter second)
  struct Moment {
    fl::Vector3 rider, bike;
  };
  // The nearest surface around a point in the plane of the ride, within reach.
  bool Nearest(const fl::Vector3& from, fl::RaycastHit& out) const;
  float SpeedInto(const fl::Vector3& normal, bool ofRider) const;
  void Look();
  void Burst(const fl::Vector3& at, const fl::Vector3& normal, float speed);

  std::array<Moment, kHistory> history_{};
  int recorded_ = 0;
  bool crashSeen_ = false;
  bool sparked_ = false;
  float impactSpeed_ = 0;
};
