#pragma once
// Private to the physics layer (this header includes Bullet; game code never includes it):
// the Bullet world and the records that tie bodies, colliders and joints to it.
//
// Every collision object is an Actor: a body (its compound shape holds the solid colliders of
// its object and of child objects without a body), a static collider, or a trigger (its own
// no-response object, which follows its object and reports overlaps). Actors keep, for each
// child of their compound shape, the collider it came from, so contacts and ray hits name the
// exact collider and the collision rules can be applied per collider.

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/CollisionRules.h"
#include "platform/physics/GroundStripSlabs.h"
#include "platform/physics/PhysicsTypes.h"

namespace fl {

class Collider;
class Joint;
class RigidBody;
class Runtime;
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
struct ShapeBuild {
  std::vector<ShapePart> parts;
  void Add(const btTransform& local, std::unique_ptr<btCollisionShape> shape, float volume) {
    parts.push_back({local, std::move(shape), volume});
  }
};

enum class ActorKind { Body, Static, Trigger };

class BulletScene;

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

struct ColliderRecord {
  BulletScene* scene = nullptr;
  Collider* component = nullptr;
  std::uint64_t id = 0;
  ShapeBuild build;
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
  bool shapeDirty = true;
  // Properties as last given to Bullet.
  float mass = -1;
  bool kinematic = false;
  bool gravity = true;
  bool continuous = false;
  btVector3 linearFactor{1, 1, 1};
  btVector3 angularFactor{1, 1, 1};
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

class BulletScene {
 public:
  explicit BulletScene(Runtime& rt);
  ~BulletScene();
  BulletScene(const BulletScene&) = delete;
  BulletScene& operator=(const BulletScene&) = delete;

  btDiscreteDynamicsWorld& World() { return *world_; }
  Runtime& Rt() { return rt_; }
  float StepLength() const { return dt_; }

  void AddBody(RigidBody& rb);
  void RemoveBody(RigidBody& rb);
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void ForgetCollider(const Collider& c);
  void MarkDirty(Collider& c);
  void AddJoint(Joint& j);
  void RemoveJoint(Joint& j);

  // Brings the world up to date with the components: joins, leaves, rebuilt shapes, changed
  // designer fields, and objects moved by hand.
  void Sync();
  // Gives Bullet the body's designer fields (mass, constraints, gravity...) when they changed.
  void ApplyBodyProperties(BodyRecord& b);
  void Step(float dt);
  // Collider pairs that started to overlap in the last step, at least one of them a trigger.
  std::vector<std::pair<Ref<Collider>, Ref<Collider>>> TakeTriggerEnters();

  // Rule changes refresh the broadphase pairs of the colliders they touch.
  void SetLayerIgnored(int a, int b, bool ignore);
  void SetPairIgnored(const Collider& a, const Collider& b, bool ignore);
  const CollisionRules& Rules() const { return rules_; }

  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
               RaycastHit* out);
  // See PhysicsWorld::SetExactGroundRays.
  void SetExactGroundRays(bool on) { exactGroundRays_ = on; }

  int BodyCount() const { return static_cast<int>(bodies_.size()); }
  int ColliderCount() const { return static_cast<int>(colliders_.size()); }
  int JointCount() const;

  // Frames between an object and its body's centre of mass.
  static btTransform ObjectPose(const Transform& t);
  btTransform ComPose(const BodyRecord& b) const;

 private:
  struct Filter : btOverlapFilterCallback {
    const CollisionRules* rules = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  };

  BodyRecord* FindBody(const Collider& c) const;
  void PlaceCollider(ColliderRecord& c);
  void UnplaceCollider(ColliderRecord& c);
  void BuildShape(ColliderRecord& c);
  void BuildBody(BodyRecord& b);
  void BuildJoint(JointRecord& j);
  void DropConstraint(JointRecord& j);
  void DropJointsOf(BodyRecord& b);
  // Objects moved by hand since the world last wrote them; forStep also gives kinematic
  // bodies the velocity of their move.
  void PushMovedObjects(bool forStep);
  void CheckLayersAndScales();
  void WriteBackPoses();
  void CollectTriggerPairs();
  void RefreshProxies(const std::vector<const Actor*>& actors);
  void RefreshActorsOf(std::uint64_t colliderId);
  void SortBodies();

  Runtime& rt_;
  float dt_ = 0.02f;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  Filter filter_;

  std::vector<std::unique_ptr<BodyRecord>> bodies_;  // in joining order
  std::vector<BodyRecord*> byDepth_;                 // parents before children
  std::vector<std::unique_ptr<ColliderRecord>> colliders_;
  struct PlacedStrip {
    ColliderRecord* record;
    GroundStripSlabs slabs;
  };
  std::vector<PlacedStrip> groundStrips_;  // placed static ground strips, tested by rays exactly
  bool exactGroundRays_ = true;
  std::uint64_t rayCount_ = 0;
  // The runtime's transform moves when PushMovedObjects last ran with nothing placed since
  // (kNotPushed after a placement): a ray cast finds Bullet up to date while they stand still.
  static constexpr std::uint64_t kNotPushed = ~std::uint64_t{0};
  std::uint64_t pushedMoves_ = kNotPushed;
  std::vector<std::unique_ptr<JointRecord>> joints_;
  std::uint64_t bodyOrder_ = 0;
  bool dirty_ = true;

  CollisionRules rules_;
  // Overlapping trigger pairs after the last step, by collider ids (smaller id first).
  std::map<std::pair<std::uint64_t, std::uint64_t>, std::pair<Ref<Collider>, Ref<Collider>>> overlaps_;
  std::vector<std::pair<Ref<Collider>, Ref<Collider>>> enters_;
};

}  // namespace fl
