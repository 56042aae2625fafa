#pragma once
// Private to the physics layer (this header includes Bullet; game code never includes it):
// the records that tie bodies, colliders and joints to the Bullet world.
//
// Every collision object is an Actor: a body (its compound shape holds the solid colliders of
// its object and of child objects without a body), a static collider, or a trigger (its own
// no-response object, which follows its object and reports overlaps). Actors keep, for each
// child of their compound shape, the collider it came from, so contacts and ray hits name the
// exact collider and the collision rules can be applied per collider.

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/ShapeBuild.h"

namespace fl {

class BulletScene;
class Collider;
class Joint;
class RigidBody;
class SceneObject;
class Transform;
struct BodyRecord;
struct ColliderRecord;

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// One convex part of a collider, placed in the collider object's frame (unscaled).
struct ShapePart {
  btTransform local;
  std::unique_ptr<btCollisionShape> shape;
  float volume = 0;
};
// A collider's parts as Bullet shapes (made in BulletSceneShapes.cpp).
struct ShapeParts final : ShapeBuild {
  std::vector<ShapePart> parts;
  void Add(const btTransform& local, std::unique_ptr<btCollisionShape> shape, float volume) {
    parts.push_back({local, std::move(shape), volume});
  }
  void AddBox(const Vector3& center, const Vector3& half, float margin, float volume) override;
  void AddSphere(const Vector3& center, float radius, float volume) override;
  void AddCapsule(const Vector3& center, int axis, float radius, float length, float volume) override;
  void AddHull(const std::vector<Vector3>& points, float margin, float volume) override;
};

enum class ActorKind { Body, Static, Trigger };

struct Actor {
  ActorKind kind = ActorKind::Static;
  btCollisionObject* object = nullptr;  // owned by the record holding the actor
  std::unique_ptr<btCompoundShape> compound;
  std::vector<ColliderRecord*> children;   // by compound child index; null once a collider left
  std::vector<ColliderRecord*> colliders;  // each collider once
  BodyRecord* body = nullptr;              // the body it moves with
  std::uint64_t rayStamp = 0;              // a ground strip: the last ray cast that tested it by itself

  // The collider of a compound child (contacts and ray hits name the child by its index).
  ColliderRecord* ColliderAt(int index) const {
    if (index >= 0 && index < static_cast<int>(children.size()))
      return children[static_cast<std::size_t>(index)];
    return colliders.size() == 1 ? colliders.front() : nullptr;
  }
};

// The actor behind a Bullet collision object (its user pointer).
inline Actor* ActorOf(const btCollisionObject* o) {
  return o ? static_cast<Actor*>(o->getUserPointer()) : nullptr;
}

struct ColliderRecord {
  BulletScene* scene = nullptr;
  Collider* component = nullptr;
  const SceneObject* object = nullptr;  // the component's, kept at hand for the per-step look at layers
  std::uint64_t id = 0;
  ShapeParts build;
  Vector3 builtScale;
  bool shapeDirty = true;
  bool placed = false;  // in an actor
  bool trigger = false;
  int layer = 0;
  BodyRecord* body = nullptr;       // the body whose actor (or trigger proxy) carries it
  std::unique_ptr<Actor> ownActor;  // static and trigger colliders
  std::unique_ptr<btCollisionObject> ownObject;
  std::uint64_t version = ~0ull;       // own actor: object version at the last placement
  std::uint64_t localVersion = ~0ull;  // body child: version relative to the body's object
};

struct BodyRecord {
  BulletScene* scene = nullptr;
  RigidBody* component = nullptr;
  Transform* transform = nullptr;  // the component's object's, kept at hand for the per-step walks
  std::uint64_t order = 0;
  Actor actor;
  std::unique_ptr<btRigidBody> body;
  std::vector<std::unique_ptr<btCollisionShape>> retired;  // parts of colliders that left
  Vector3 com;                                             // centre of mass in the object's frame, unscaled
  btVector3 inertiaPerKg{1, 1, 1};
  std::uint64_t version = ~0ull;
  Vector3 scale;
  int depth = 0;
  btTransform steppedPose;  // kinematic bodies: the pose of the last step, for their velocity
  // The object's world pose after the last two steps (equal when it did not move), for the
  // pose it is drawn in between them.
  Vector3 lastPosition, previousPosition;
  Quaternion lastRotation, previousRotation;
  bool awakeAtStep = true;      // Bullet still simulated it when the step began
  bool resting = false;         // and asleep all through the last step (BulletScene::Resting)
  bool predictedStill = false;  // asleep, with Bullet's prediction of its motion made for the rest
  bool underBody = false;       // another body's object is above it (its writes move this one's object)
  bool shapeDirty = true;
  // Properties as last given to Bullet.
  float mass = -1;
  bool kinematic = false;
  bool gravity = true;
  bool continuous = false;
  btVector3 linearFactor{1, 1, 1};
  btVector3 angularFactor{1, 1, 1};
  // The designer fields the factors above came from, so an unchanged body is passed over
  // without working them out again.
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  bool rotationLocked = false;
  // Asleep with its drawn poses equal (previous = last): nothing to carry over between steps.
  bool drawnStill = false;
};

struct JointRecord {
  BulletScene* scene = nullptr;
  Joint* component = nullptr;
  std::unique_ptr<btTypedConstraint> constraint;
  BodyRecord* own = nullptr;
  BodyRecord* connected = nullptr;  // null: the world
  // Frames of the joint in the centre-of-mass frames of the two bodies (or the world).
  btTransform frameOwn;
  btTransform frameConnected;
  bool dead = false;  // its connected body was destroyed
};

}  // namespace fl
