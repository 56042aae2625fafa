#include "platform/physics/BulletScene.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/RigidBody.h"

namespace fl {

namespace {

// Two surfaces meet with the mean of their friction and of their bounce, as designers expect
// from the usual engines (Bullet on its own multiplies them).
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

int Depth(const Transform& t) {
  int d = 0;
  for (const Transform* p = t.Parent(); p; p = p->Parent()) ++d;
  return d;
}

// Bullet predicts every body's motion at the start of a step, asleep or not; this world leaves
// out the sleeping ones, whose prediction BulletScene::Step keeps (see there).
class SleepAwareWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void predictUnconstraintMotion(btScalar timeStep) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); i++) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
      body->applyDamping(timeStep);
      body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
  }
};

// Bullet looks at every overlapping pair each step and leaves those of two sleeping objects
// alone; this finds them first, without its dispatcher's general test (a prop resting on the
// ground is such a pair, step after step).
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (!a->isActive() && !b->isActive()) return;
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

// --- World -----------------------------------------------------------------------------------

BulletScene::BulletScene(Runtime& rt) : rt_(rt), dt_(rt.FixedDeltaTime()) {
  gCalculateCombinedFrictionCallback = &AverageFriction;
  gCalculateCombinedRestitutionCallback = &AverageRestitution;
  // Bullet keeps pools of contact manifolds and collision algorithms made up front, 4,096 of
  // each by default (4.4 MB whatever the level). A ride uses a few dozen; past the pool Bullet
  // takes each one from the heap, so a scene full of crates still works.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = 256;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
  dispatcher_ = std::make_unique<Dispatcher>(config_.get());
  dispatcher_->setNearCallback(&NearCallback);
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  // New pairs are looked for once per step, tree against tree, and not again for every body
  // whose bounds left their margin (the whole rig, at riding speed, on every step).
  broadphase_->m_deferedcollide = true;
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ =
      std::make_unique<SleepAwareWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  world_->setGravity(btVector3(0, btScalar(-9.81), 0));
  // Only bodies that move (and triggers, which never sleep) need new bounds each step: a static
  // collider's bounds change only when its object is moved, and PushMovedObjects updates them
  // then. Recomputing them every step also took the ground out of the broadphase's set of
  // resting proxies, so it was tested again against every body.
  world_->setForceUpdateAllAabbs(false);
  filter_.rules = &rules_;
  world_->getPairCache()->setOverlapFilterCallback(&filter_);
}

BulletScene::~BulletScene() {
  for (auto& j : joints_) {
    DropConstraint(*j);
    j->component->record_ = nullptr;
  }
  for (auto& c : colliders_) {
    if (c->ownObject) world_->removeCollisionObject(c->ownObject.get());
    c->component->record_ = nullptr;
  }
  for (auto& b : bodies_) {
    if (b->body) world_->removeRigidBody(b->body.get());
    b->component->record_ = nullptr;
  }
  joints_.clear();
  bodies_.clear();
  colliders_.clear();
  world_.reset();
}

int BulletScene::JointCount() const {
  int n = 0;
  for (const auto& j : joints_)
    if (j->constraint) ++n;
  return n;
}

btTransform BulletScene::ObjectPose(const Transform& t) {
  return btTransform(ToBt(t.Rotation()), ToBt(t.Position()));
}

btTransform BulletScene::ComPose(const BodyRecord& b) const {
  return ObjectPose(b.component->GetTransform()) * btTransform(btQuaternion::getIdentity(), ToBt(b.com));
}

// --- Joining and leaving -----------------------------------------------------------------------

void BulletScene::AddBody(RigidBody& rb) {
  if (rb.record_) return;
  auto r = std::make_unique<BodyRecord>();
  r->scene = this;
  r->component = &rb;
  r->transform = &rb.GetTransform();
  r->order = bodyOrder_++;
  r->actor.kind = ActorKind::Body;
  r->actor.body = r.get();
  rb.record_ = r.get();
  bodies_.push_back(std::move(r));
  dirty_ = true;  // colliders around it may belong to it now
}

void BulletScene::RemoveBody(RigidBody& rb) {
  BodyRecord* b = rb.record_;
  if (!b) return;
  DropJointsOf(*b);
  for (auto& c : colliders_)
    if (c->body == b) UnplaceCollider(*c);
  if (b->body) {
    // Keep the motion for the time the body comes back (a toggled object).
    rb.pendingVelocity_ = FromBt(b->body->getLinearVelocity());
    rb.pendingAngularVelocity_ = FromBt(b->body->getAngularVelocity());
    rb.velocityPending_ = true;
    world_->removeRigidBody(b->body.get());
  }
  if (b->kinematic) --kinematicBodies_;
  rb.record_ = nullptr;
  std::erase(byDepth_, b);
  std::erase(movers_, b);
  std::erase_if(bodies_, [b](const std::unique_ptr<BodyRecord>& p) { return p.get() == b; });
  dirty_ = true;
}

void BulletScene::AddCollider(Collider& c) {
  if (c.record_) return;
  auto r = std::make_unique<ColliderRecord>();
  r->scene = this;
  r->component = &c;
  r->object = &c.Object();
  r->id = c.Id();
  c.record_ = r.get();
  colliders_.push_back(std::move(r));
  dirty_ = true;
}

void BulletScene::RemoveCollider(Collider& c) {
  ColliderRecord* r = c.record_;
  if (!r) return;
  UnplaceCollider(*r);
  // Its overlaps end with it: coming back into a trigger is a new entry.
  std::erase_if(overlaps_,
                [id = r->id](const auto& e) { return e.first.first == id || e.first.second == id; });
  c.record_ = nullptr;
  std::erase_if(colliders_, [r](const std::unique_ptr<ColliderRecord>& p) { return p.get() == r; });
}

void BulletScene::ForgetCollider(const Collider& c) { rules_.Forget(c.Id()); }

void BulletScene::MarkDirty(Collider& c) {
  if (!c.record_) return;
  UnplaceCollider(*c.record_);
  c.record_->shapeDirty = true;
  dirty_ = true;
}

void BulletScene::AddJoint(Joint& j) {
  if (j.record_) return;
  auto r = std::make_unique<JointRecord>();
  r->scene = this;
  r->component = &j;
  j.record_ = r.get();
  joints_.push_back(std::move(r));
  dirty_ = true;
}

void BulletScene::RemoveJoint(Joint& j) {
  JointRecord* r = j.record_;
  if (!r) return;
  DropConstraint(*r);
  j.record_ = nullptr;
  std::erase_if(joints_, [r](const std::unique_ptr<JointRecord>& p) { return p.get() == r; });
}

// --- Keeping up with the scene -----------------------------------------------------------------

void BulletScene::SortBodies() {
  byDepth_.clear();
  for (auto& b : bodies_) {
    b->depth = Depth(b->component->GetTransform());
    byDepth_.push_back(b.get());
  }
  std::stable_sort(byDepth_.begin(), byDepth_.end(),
                   [](const BodyRecord* a, const BodyRecord* b) { return a->depth < b->depth; });
  std::set<const Transform*> bodyObjects;
  for (auto& b : bodies_) bodyObjects.insert(&b->component->GetTransform());
  for (auto& b : bodies_) {
    b->underBody = false;
    for (const Transform* t = b->component->GetTransform().Parent(); t && !b->underBody; t = t->Parent())
      b->underBody = bodyObjects.count(t) > 0;
  }
}

void BulletScene::Sync() {
  if (!dirty_) return;
  // A world without a moving body that is about to get its first ones (a level placed, or placed
  // again after a restart) starts over, so the level rides as it does in a fresh game: Bullet's
  // broadphase and solver keep traces of what they held before (the shape of the broadphase's
  // tree, the order it finds pairs in), and those change the order contacts are solved in. Only
  // still colliders can be left (the menus'), and they are placed again first, as in a fresh game.
  bool moving = false, coming = false;
  for (const auto& b : bodies_) {
    if (b->body && b->body->isInWorld())
      moving = true;
    else if (!b->body)
      coming = true;
  }
  if (coming && !moving) StartAfresh();
  pushedMoves_ = kNotPushed;
  checkedMoves_ = kNotPushed;
  for (auto& c : colliders_) {
    BodyRecord* want = FindBody(*c->component);
    if (c->placed && c->body == want && c->trigger == c->component->isTrigger) continue;
    UnplaceCollider(*c);
    PlaceCollider(*c);
  }
  for (auto& b : bodies_)
    if (b->shapeDirty || !b->body) BuildBody(*b);
  SortBodies();
  for (auto& j : joints_)
    if (!j->constraint && !j->dead) BuildJoint(*j);
  dirty_ = false;
}

void BulletScene::StartAfresh() {
  for (auto& c : colliders_) UnplaceCollider(*c);
  broadphase_->resetPool(dispatcher_.get());
  solver_->reset();
}

void BulletScene::CheckLayersAndScales() {
  // No object was given a layer since the last look (nor a collider placed, which reads its
  // layer then): every collider is still on the layer its proxy was filtered for.
  if (rt_.LayerChanges() != checkedLayers_) {
    checkedLayers_ = rt_.LayerChanges();
    std::vector<const Actor*> refresh;
    for (auto& c : colliders_) {
      if (!c->placed) continue;
      const int layer = c->object->Layer();
      if (layer != c->layer) {
        c->layer = layer;
        if (c->ownActor)
          refresh.push_back(c->ownActor.get());
        else if (c->body)
          refresh.push_back(&c->body->actor);
      }
    }
    RefreshProxies(refresh);
  }

  // Nothing moved, scaled or re-parented since the last look: nothing to rebuild.
  if (rt_.TransformMoves() == checkedMoves_) return;
  checkedMoves_ = rt_.TransformMoves();
  std::vector<Collider*> rebuild;
  for (auto& c : colliders_) {
    if (!c->placed) continue;
    const Transform& ct = c->component->GetTransform();
    if (c->ownActor || !c->body) {
      if (ct.Version() != c->version && ct.LossyScale() != c->builtScale) rebuild.push_back(c->component);
    } else if (c->body->body) {
      // A child collider moved on its body: the compound needs its new place.
      const Transform& bt = c->body->component->GetTransform();
      if (ct.Version() - bt.Version() != c->localVersion) rebuild.push_back(c->component);
    }
  }
  for (auto& b : bodies_) {
    if (!b->body) continue;
    const Transform& t = *b->transform;
    if (t.Version() != b->version && t.LossyScale() != b->scale)
      for (auto& c : colliders_)
        if (c->body == b.get() && !c->ownActor) rebuild.push_back(c->component);
  }
  for (Collider* c : rebuild) MarkDirty(*c);
  if (!rebuild.empty()) checkedMoves_ = kNotPushed;
}

// --- The step --------------------------------------------------------------------------------

void BulletScene::Step(float dt) {
  dt_ = dt;
  CheckLayersAndScales();
  for (auto& b : bodies_)
    if (b->body && !AsGivenToBullet(*b)) ApplyBodyProperties(*b);
  Sync();
  PushMovedObjects(true);
  for (auto& j : joints_) {
    if (!j->constraint) continue;
    j->constraint->setBreakingImpulseThreshold(j->component->breakForce * dt);
    j->component->BeforeStep(*j, dt);
  }
  auto clampSpin = [](BodyRecord& b) {
    const btScalar limit = std::max(0.0f, b.component->maxAngularVelocity);
    const btVector3 w = b.body->getAngularVelocity();
    const btScalar len2 = w.length2();
    if (len2 > limit * limit) b.body->setAngularVelocity(w * (limit / std::sqrt(len2)));
  };
  // Asleep, a body has no speed (anything that gives it one wakes it), so Bullet's prediction of
  // its motion is its own pose, the same step after step: made once as it falls asleep (by
  // itself in a step, below, or put to sleep by a script, here) and not again while it sleeps.
  auto predictStill = [dt](BodyRecord& b) {
    btTransform still;
    b.body->predictIntegratedTransform(dt, still);
    b.body->setInterpolationWorldTransform(still);
    b.predictedStill = true;
  };
  for (auto& b : bodies_) {
    if (!b->body || b->kinematic) continue;
    b->awakeAtStep = b->body->isActive();
    if (b->awakeAtStep) {
      b->predictedStill = false;
      clampSpin(*b);
    } else if (!b->predictedStill) {
      predictStill(*b);
    }
  }

  world_->stepSimulation(dt, 0);

  // Each body on its own, so in the same walk as the poses: drag, the spin limit, and the
  // prediction of a body fallen asleep in this step.
  WriteBackPoses([&](BodyRecord& b) {
    const RigidBody& rb = *b.component;
    const btScalar linear = std::max(0.0f, 1 - rb.drag * dt);
    const btScalar angular = std::max(0.0f, 1 - rb.angularDrag * dt);
    if (linear != 1) b.body->setLinearVelocity(b.body->getLinearVelocity() * linear);
    if (angular != 1) b.body->setAngularVelocity(b.body->getAngularVelocity() * angular);
    clampSpin(b);
    if (b.awakeAtStep && !b.body->isActive()) predictStill(b);
  });
  // Ray casts until the next step see the bodies where they are now.
  world_->updateAabbs();

  for (auto& j : joints_) {
    if (!j->constraint || j->constraint->isEnabled()) continue;
    rt_.Log().Info("joint on \"" + j->component->Object().Path() + "\" broke");
    DropConstraint(*j);
    j->dead = true;
    rt_.Destroy(j->component);
  }
  CollectTriggerPairs();
}

std::vector<std::pair<Ref<Collider>, Ref<Collider>>> BulletScene::TakeTriggerEnters() {
  auto out = std::move(enters_);
  enters_.clear();
  return out;
}

}  // namespace fl
