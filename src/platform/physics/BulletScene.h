#pragma once
// Private to the physics layer (this header includes Bullet; game code never includes it):
// the Bullet world, kept up to date with the bodies, colliders and joints of the scene. Its
// work is spread by concern: joining and the step here, shapes in BulletSceneShapes, bodies in
// BulletSceneBodies, joints in BulletSceneJoints, collision rules in BulletSceneRules, rays and
// trigger overlaps in BulletSceneQueries, and poses both ways in BulletScenePoses.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/BulletRecords.h"
#include "platform/physics/CollisionRules.h"
#include "platform/physics/GroundStripSlabs.h"
#include "platform/physics/PhysicsTypes.h"

namespace fl {

class Collider;
class Joint;
class RigidBody;
class Runtime;
class Transform;

class BulletScene {
 public:
  explicit BulletScene(Runtime& rt);
  ~BulletScene();
  BulletScene(const BulletScene&) = delete;
  BulletScene& operator=(const BulletScene&) = delete;

  Runtime& Rt() { return rt_; }
  float StepLength() const { return dt_; }
  void SetGravity(const Vector3& g) { world_->setGravity(ToBt(g)); }
  Vector3 Gravity() const { return FromBt(world_->getGravity()); }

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
  // The body's designer fields are as they were last given to Bullet: nothing to apply (nearly
  // every body, nearly every step, and every sleeping prop).
  static bool AsGivenToBullet(const BodyRecord& b);
  void Step(float dt);
  // Collider pairs that started to overlap in the last step, at least one of them a trigger.
  std::vector<std::pair<Ref<Collider>, Ref<Collider>>> TakeTriggerEnters();

  // Rule changes refresh the broadphase pairs of the colliders they touch.
  void SetLayerIgnored(int a, int b, bool ignore);
  void SetPairIgnored(const Collider& a, const Collider& b, bool ignore);
  const CollisionRules& Rules() const { return rules_; }

  // catchUp: first bring in what was added, changed or moved since the last step or ray cast;
  // without it the ray meets the world exactly as it was left (see PhysicsWorld::RaycastAsStepped).
  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
               RaycastHit* out, bool catchUp = true);
  // See PhysicsWorld::SetExactGroundRays.
  void SetExactGroundRays(bool on) { exactGroundRays_ = on; }

  int BodyCount() const { return static_cast<int>(bodies_.size()); }
  int ColliderCount() const { return static_cast<int>(colliders_.size()); }
  int JointCount() const;

  // Gives each moving body the pose it is drawn in this frame: `fraction` of the way from its
  // pose before the last step to its pose after it. A body moved by hand since is drawn where
  // it is.
  void SetDrawnPoses(float fraction);

  // Frames between an object and its body's centre of mass.
  static btTransform ObjectPose(const Transform& t);
  btTransform ComPose(const BodyRecord& b) const;

 private:
  // Every collision object is in the one group and meets every other: the overlap filter
  // decides each pair.
  static constexpr int kGroup = 1;
  static constexpr int kMask = -1;

  // Bullet's dispatcher that also keeps the contact manifolds with a trigger on one side, so the
  // trigger walk after a step looks at those alone and not at every resting prop's contact.
  class Dispatcher final : public btCollisionDispatcher {
   public:
    using btCollisionDispatcher::btCollisionDispatcher;
    btPersistentManifold* getNewManifold(const btCollisionObject* b0, const btCollisionObject* b1) override;
    void releaseManifold(btPersistentManifold* manifold) override;
    const std::vector<btPersistentManifold*>& TriggerManifolds() const { return triggerManifolds_; }

   private:
    std::vector<btPersistentManifold*> triggerManifolds_;
  };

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
  // Takes every collider out of Bullet and resets its broadphase and solver, so that what is
  // placed next meets a world as a fresh one (see Sync).
  void StartAfresh();
  void CheckLayersAndScales();
  // Writes the step's poses to the objects; afterStep gets every body that did not rest.
  void WriteBackPoses(const std::function<void(BodyRecord&)>& afterStep);
  // Asleep through the whole last step: Bullet neither moved it nor changed its speed.
  static bool Resting(const BodyRecord& b) { return !b.awakeAtStep && !b.body->isActive(); }
  void CollectTriggerPairs();
  void RefreshProxies(const std::vector<const Actor*>& actors);
  void RefreshActorsOf(std::uint64_t colliderId);
  void SortBodies();

  Runtime& rt_;
  float dt_ = 0.02f;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<Dispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  Filter filter_;

  std::vector<std::unique_ptr<BodyRecord>> bodies_;  // in joining order
  std::vector<BodyRecord*> byDepth_;                 // parents before children
  std::vector<BodyRecord*> movers_;                  // bodies the last step moved
  std::vector<BodyRecord*> versioned_;               // bodies whose objects the last step wrote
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
  // The same for CheckLayersAndScales: the moves when it last looked for rebuilt shapes.
  std::uint64_t checkedMoves_ = kNotPushed;
  // The runtime's layer changes when CheckLayersAndScales last compared the colliders' layers.
  std::uint64_t checkedLayers_ = kNotPushed;
  std::vector<std::unique_ptr<JointRecord>> joints_;
  std::uint64_t bodyOrder_ = 0;
  int kinematicBodies_ = 0;  // bodies given to Bullet as kinematic
  bool dirty_ = true;

  CollisionRules rules_;
  // Overlapping trigger pairs after the last step, by collider ids (smaller id first).
  std::map<std::pair<std::uint64_t, std::uint64_t>, std::pair<Ref<Collider>, Ref<Collider>>> overlaps_;
  std::vector<std::pair<Ref<Collider>, Ref<Collider>>> enters_;
};

}  // namespace fl
