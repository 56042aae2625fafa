#pragma once
// Small physics scenes shared by the physics tests: a floor, a box, a wheel, a pendulum, and a
// behaviour that records the trigger enters its object hears of.

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "support/EngineTestRuntime.h"

namespace fltest {

// Records the names of the objects whose colliders entered, and can react like the game does
// (destroying or switching off the other object from inside the callback).
class TriggerLog : public fl::Behaviour {
  FL_COMPONENT(TriggerLog)

 public:
  static void Describe(fl::ClassBuilder<TriggerLog>&) {}
  void OnTriggerEnter(fl::Collider& other) override {
    entered.push_back(other.Object().Name());
    if (destroyOther) Rt().Destroy(&other.Object());
    if (hideOther) other.Object().SetActive(false);
  }
  std::vector<std::string> entered;
  bool destroyOther = false;
  bool hideOther = false;
};

inline fl::Json Floor(const std::string& name = "Floor", float topY = 0, const std::string& layer = "Ground",
                      float thickness = 1) {
  return {
      {"name", name},
      {"layer", layer},
      {"position", {0, topY, 0}},
      {"components",
       {{{"type", "GroundStrip"}, {"points", {{-50, 0}, {50, 0}}}, {"depth", 4}, {"thickness", thickness}}}}};
}

inline fl::Json Box(const std::string& name, fl::Vector3 at, float mass = 1,
                    fl::Json bodyExtra = fl::Json::object()) {
  fl::Json body = {{"type", "RigidBody"}, {"mass", mass}};
  body.update(bodyExtra);
  return {{"name", name},
          {"position", {at.x, at.y, at.z}},
          {"components", {body, {{"type", "BoxCollider"}, {"size", {1, 1, 1}}}}}};
}

inline fl::Json Wheel(const std::string& name, fl::Vector3 at, float radius = 0.5f,
                      fl::Json bodyExtra = fl::Json::object()) {
  fl::Json body = {{"type", "RigidBody"}, {"mass", 2}};
  body.update(bodyExtra);
  return {{"name", name},
          {"position", {at.x, at.y, at.z}},
          {"components", {body, {{"type", "SphereCollider"}, {"radius", radius}}}}};
}

// A bob 2 m to the right of a hinge held to the world at (0, 5, 0), turning about z.
inline fl::Json Pendulum(fl::Json hingeExtra = fl::Json::object(), fl::Json bodyExtra = fl::Json::object()) {
  fl::Json hinge = {{"type", "HingeJoint"}, {"anchor", {-2, 0, 0}}, {"axis", {0, 0, 1}}};
  hinge.update(hingeExtra);
  fl::Json body = {{"type", "RigidBody"}, {"mass", 1}, {"angularDrag", 0}};
  body.update(bodyExtra);
  return {{"name", "Bob"},
          {"position", {2, 5, 0}},
          {"components", {body, {{"type", "SphereCollider"}, {"radius", 0.25}}, hinge}}};
}

inline fl::PhysicsWorld& World(EngineTestRuntime& t) { return *t->Module<fl::PhysicsWorld>(); }

inline fl::RigidBody& BodyOf(fl::SceneObject* o) { return *o->GetComponent<fl::RigidBody>(); }

// Runs physics steps of 0.02 s, one per frame.
inline void Steps(EngineTestRuntime& t, int n) { t.Frames(n, 0.02); }

}  // namespace fltest
