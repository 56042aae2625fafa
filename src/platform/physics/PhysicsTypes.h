#pragma once
// Small value types of the physics layer: force modes, body constraints, joint limits and
// springs, and the record of a ray-cast hit. Data files name the enumerations by their names
// ("FreezePositionZ", "continuous") or by their numbers.

#include <limits>
#include <string>

#include "platform/core/ClassBuilder.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace fl {

class Collider;
class RigidBody;
class SceneObject;

// How AddForce / AddTorque read their vector.
enum class ForceMode {
  Force,           // newtons (or newton-metres), applied over the physics step: uses the mass
  Acceleration,    // metres per second squared over the step, whatever the mass
  Impulse,         // newton-seconds at once: uses the mass
  VelocityChange,  // metres per second at once, whatever the mass
};

enum class CollisionDetection {
  Discrete,
  // Sweeps the body's motion each step so a small fast body (a wheel) cannot pass through
  // thin ground between two steps.
  Continuous,
};

// Axes a body may not move along or turn about, in world axes. The side-view rig freezes
// position z and rotation x and y so every part stays in the x-y plane.
enum class RigidbodyConstraints : unsigned {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
  FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
  FreezeAll = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6),
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
  return static_cast<RigidbodyConstraints>(~static_cast<unsigned>(a) &
                                           static_cast<unsigned>(RigidbodyConstraints::FreezeAll));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) {
  return (static_cast<unsigned>(set) & static_cast<unsigned>(flags)) != 0;
}

// Angle limits of a hinge, in degrees.
struct JointLimits {
  float min = 0;
  float max = 0;
  friend bool operator==(const JointLimits&, const JointLimits&) = default;
};

// A hinge spring: torque spring × (targetPosition − angle) − damper × relative angular speed,
// with the angles in radians as the spring sees them (targetPosition is written in degrees).
struct JointSpring {
  float spring = 0;
  float damper = 0;
  float targetPosition = 0;
  friend bool operator==(const JointSpring&, const JointSpring&) = default;
};

// What a ray cast hit. The references read as none once the collider's object is destroyed.
struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Ref<Collider> collider;
  Ref<RigidBody> rigidbody;  // the body the collider belongs to; none for a static collider
  Ref<SceneObject> object;   // the collider's own object
};

constexpr float kInfinity = std::numeric_limits<float>::infinity();

template <>
struct FieldCodec<ForceMode> {
  static void Set(ForceMode& m, const Json& v, LoadContext& ctx);
  static Json Get(const ForceMode& m);
};
template <>
struct FieldCodec<CollisionDetection> {
  static void Set(CollisionDetection& m, const Json& v, LoadContext& ctx);
  static Json Get(const CollisionDetection& m);
};
// A number (bit mask), one name, or a list of names: ["FreezePositionZ", "FreezeRotationX"].
template <>
struct FieldCodec<RigidbodyConstraints> {
  static void Set(RigidbodyConstraints& m, const Json& v, LoadContext& ctx);
  static Json Get(const RigidbodyConstraints& m);
};
// {"min": -30, "max": 45}
template <>
struct FieldCodec<JointLimits> {
  static void Set(JointLimits& m, const Json& v, LoadContext& ctx);
  static Json Get(const JointLimits& m) { return Json{{"min", m.min}, {"max", m.max}}; }
};
// {"spring": 500, "damper": 20, "targetPosition": 0}
template <>
struct FieldCodec<JointSpring> {
  static void Set(JointSpring& m, const Json& v, LoadContext& ctx);
  static Json Get(const JointSpring& m) {
    return Json{{"spring", m.spring}, {"damper", m.damper}, {"targetPosition", m.targetPosition}};
  }
};

}  // namespace fl
