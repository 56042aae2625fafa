#pragma once
// Dust from a driven wheel: while the tyre is on the ground it throws dust from its contact
// patch, more and bigger the harder it slides over the surface (the rim's speed against the
// axle's over the ground: wheelspin at the start, a locked wheel under the brake) and a little
// more with speed. The dust takes the colour of the surface (SurfaceDust). None in the air.
// It only reads the ride (as the last physics step left it) and throws particles.

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ParticleSystem.h"
#include "riding/WheelProbe.h"

class SurfaceDust;

class WheelDust : public fl::Behaviour {
  FL_COMPONENT(WheelDust)

 public:
  static void Describe(fl::ClassBuilder<WheelDust>& c);

  fl::Ref<fl::RigidBody> wheel;
  fl::Ref<fl::ParticleSystem> particles;
  // Other dust at the same wheel (the bike's own, which the throttle starts) that takes the
  // surface's colour too; its opacity stays its own.
  fl::Ref<fl::ParticleSystem> tinted;
  float ratePerSlip = 5;      // particles per second for each m/s of slide
  float ratePerSpeed = 0.6f;  // particles per second for each m/s over the ground
  float maxRate = 40;
  float size = 0.18f;          // at the start of a particle's life, with no slide
  float sizePerSlip = 0.025f;  // added for each m/s of slide (up to `maxSize`)
  float maxSize = 0.4f;
  float growth = 2.5f;  // a particle ends this many times its start size
  float lifetime = 0.8f;
  fl::Color color{0.55f, 0.43f, 0.3f, 1};  // without a SurfaceDust on the level
  float opacity = 0.7f;

  // The rate (particles per second) for a slide and a ground speed, in m/s.
  float Rate(float slip, float speed) const;
  // The wheel as the last step saw it.
  const WheelContact& Contact() const { return contact_; }

  void Start() override;
  void FixedUpdate() override;

 private:
  void Throw(const fl::Color& dust, float slip);

  WheelContact contact_;
  float radius_ = 0;
  float debt_ = 0;  // fractions of a particle owed
  fl::Ref<SurfaceDust> surfaceDust_;
  const fl::SceneObject* surfaceSeen_ = nullptr;
};
