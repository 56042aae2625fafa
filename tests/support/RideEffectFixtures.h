#pragma once
// Tiny scenes for the ride's effects: a strip of ground with its dust colour, a wheel on it or
// above it, and an effect with its own particle system to count what it throws.

#include <string>
#include <utility>
#include <vector>

#include "platform/physics/RigidBody.h"
#include "platform/render/ParticleSystem.h"
#include "support/TestRuntime.h"

namespace fltest {

inline constexpr float kWheelRadius = 0.34f;
inline const fl::Color kDirt{0.5f, 0.4f, 0.3f, 1};
inline const fl::Color kPebble{0.2f, 0.15f, 0.1f, 1};

// A ground strip along `points` (level geometry, tagged and layered as the levels do).
inline fl::SceneObject* LayGround(TestRuntime& t, const std::vector<std::pair<float, float>>& points,
                                  float friction = 0.9f) {
  fl::Json pts = fl::Json::array();
  for (auto [x, y] : points) pts.push_back({x, y});
  return t.Build(
      {{"name", "Ground"},
       {"tag", "Ground"},
       {"layer", "Ground"},
       {"components",
        {{{"type", "GroundStrip"}, {"points", pts}, {"depth", 5}, {"thickness", 30}, {"friction", friction}},
         {{"type", "SurfaceDust"},
          {"color", {kDirt.r, kDirt.g, kDirt.b, 1}},
          {"stoneColor", {kPebble.r, kPebble.g, kPebble.b, 1}}}}}});
}

// A bike's wheel alone, in the plane of the ride.
inline fl::RigidBody* MakeWheel(TestRuntime& t, const std::string& name, float x, float y,
                                bool gravity = true, float friction = 0.9f) {
  fl::SceneObject* o =
      t.Build({{"name", name},
               {"layer", "Motorcycle"},
               {"position", {x, y, 0}},
               {"components",
                {{{"type", "RigidBody"},
                  {"mass", 1.5},
                  {"useGravity", gravity},
                  {"angularDrag", 0},
                  {"constraints", 56},
                  {"collisionDetection", 1}},
                 {{"type", "SphereCollider"}, {"radius", kWheelRadius}, {"friction", friction}}}}});
  return o->GetComponent<fl::RigidBody>();
}

// An object with a quiet particle system (its particles drawn by no one), and the effect `T`
// on it with `fields` when one is asked for; the test ties the effect to its bodies.
inline fl::SceneObject* MakeParticles(TestRuntime& t, const std::string& name, fl::Json effect = nullptr) {
  fl::Json components = {{{"type", "ParticleSystem"},
                          {"playOnAwake", false},
                          {"emissionRate", 0},
                          {"maxParticles", 5000},
                          {"texture", ""}}};
  if (effect.is_object()) components.push_back(effect);
  return t.Build({{"name", name}, {"components", components}});
}
template <class T>
T& MakeEffect(TestRuntime& t, const std::string& name, fl::Json fields = fl::Json::object()) {
  fields["type"] = T::kTypeName;
  return *MakeParticles(t, name, fields)->template GetComponent<T>();
}

inline fl::ParticleSystem& ParticlesOf(const fl::Component& c) {
  return *c.Object().GetComponent<fl::ParticleSystem>();
}
inline fl::ParticleSystem& ParticlesOf(const fl::SceneObject* o) {
  return *o->GetComponent<fl::ParticleSystem>();
}

}  // namespace fltest
