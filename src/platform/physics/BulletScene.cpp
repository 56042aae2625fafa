#include "platform/physics/BulletScene.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/GroundStripSlabs.h"
#include "platform/physics/Joint.h"
#include "platform/physics/RayCallback.h"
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

Actor* ActorOf(const btCollisionObject* o) { return o ? static_cast<Actor*>(o->getUserPointer()) : nullptr; }

int Depth(const Transform& t) {
  int d = 0;
  for (const Transform* p = t.Parent(); p; p = p->Parent()) ++d;
  return d;
}

// The diagonal of a part's inertia per kilogram about the body's centre of mass, in the
// body's axes (the products of inertia are left out: the rig's parts are near symmetric).
btVector3 PartInertia(const btTransform& pose, const btCollisionShape& shape) {
  btVector3 local;
  shape.calculateLocalInertia(1, local);
  const btMatrix3x3& r = pose.getBasis();
  const btVector3& d = pose.getOrigin();
  btVector3 out;
  for (int i = 0; i < 3; ++i) {
    btScalar v = 0;
    for (int k = 0; k < 3; ++k) v += r[i][k] * r[i][k] * local[k];
    out[i] = v + d.length2() - d[i] * d[i];
  }
  return out;
}

// Below this many parts a bounds tree is rebuilt bottom up, which costs the cube of the count:
// small, so that placing a level with a long ground strip stays quick.
constexpr int kBottomUpParts = 8;

constexpr int kGroup = 1;
constexpr int kMask = -1;  // the overlap filter decides every pair

}  // namespace

// --- World -----------------------------------------------------------------------------------

BulletScene::BulletScene(Runtime& rt) : rt_(rt), dt_(rt.FixedDeltaTime()) {
  gCalculateCombinedFrictionCallback = &AverageFriction;
  gCalculateCombinedRestitutionCallback = &AverageRestitution;
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  // New pairs are looked for once per step, tree against tree, and not again for every body
  // whose bounds left their margin (the whole rig, at riding speed, on every step).
  broadphase_->m_deferedcollide = true;
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                     config_.get());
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
  rb.record_ = nullptr;
  std::erase(byDepth_, b);
  std::erase_if(bodies_, [b](const std::unique_ptr<BodyRecord>& p) { return p.get() == b; });
  dirty_ = true;
}

void BulletScene::AddCollider(Collider& c) {
  if (c.record_) return;
  auto r = std::make_unique<ColliderRecord>();
  r->scene = this;
  r->component = &c;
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

// --- Colliders -------------------------------------------------------------------------------

BodyRecord* BulletScene::FindBody(const Collider& c) const {
  for (const Transform* t = &c.GetTransform(); t; t = t->Parent()) {
    for (RigidBody* rb : t->Object().GetComponents<RigidBody>())
      if (rb->record_) return rb->record_;
  }
  return nullptr;
}

void BulletScene::BuildShape(ColliderRecord& c) {
  c.build.parts.clear();
  c.builtScale = c.component->GetTransform().LossyScale();
  c.component->AppendShapes(c.build, c.builtScale);
  if (c.build.parts.empty())
    rt_.Log().Warning("collider " + c.component->Class().name + " on \"" + c.component->Object().Path() +
                      "\" has no shape and takes no part in the physics");
  c.shapeDirty = false;
}

void BulletScene::PlaceCollider(ColliderRecord& c) {
  Collider& comp = *c.component;
  BodyRecord* body = FindBody(comp);
  c.trigger = comp.isTrigger;
  c.layer = comp.Object().Layer();
  c.body = body;
  c.placed = true;
  if (c.shapeDirty) BuildShape(c);
  if (!c.trigger && body) {
    body->shapeDirty = true;  // joins the body's compound when the body is rebuilt
    return;
  }
  if (c.build.parts.empty()) return;
  auto actor = std::make_unique<Actor>();
  actor->kind = c.trigger ? ActorKind::Trigger : ActorKind::Static;
  actor->body = body;
  actor->colliders.push_back(&c);
  actor->compound = std::make_unique<btCompoundShape>(true, static_cast<int>(c.build.parts.size()));
  for (const ShapePart& p : c.build.parts) {
    actor->compound->addChildShape(p.local, p.shape.get());
    actor->children.push_back(&c);
  }
  // Parts come in order along the ground, and one-by-one insertion of neighbours builds a tree
  // of their bounds that is nearly a list, walked from the top by every contact and ray test.
  // Rebuilt balanced once here.
  if (btDbvt* tree = actor->compound->getDynamicAabbTree()) tree->optimizeTopDown(kBottomUpParts);
  auto obj = std::make_unique<btCollisionObject>();
  obj->setCollisionShape(actor->compound.get());
  obj->setUserPointer(actor.get());
  obj->setFriction(comp.friction);
  obj->setRestitution(comp.bounciness);
  int flags = obj->getCollisionFlags();
  if (c.trigger) {
    flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags |= body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    // Always tested, also against sleeping bodies, so an overlap never goes unseen.
    obj->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    obj->forceActivationState(ISLAND_SLEEPING);
  }
  obj->setCollisionFlags(flags);
  const Transform& t = comp.GetTransform();
  obj->setWorldTransform(ObjectPose(t));
  c.version = t.Version();
  actor->object = obj.get();
  world_->addCollisionObject(obj.get(), kGroup, kMask);
  c.ownActor = std::move(actor);
  c.ownObject = std::move(obj);
  if (const auto* strip = c.trigger ? nullptr : ComponentCast<GroundStrip>(c.component))
    groundStrips_.push_back({&c, GroundStripSlabs(*strip, c.builtScale)});
}

void BulletScene::UnplaceCollider(ColliderRecord& c) {
  if (!c.placed) return;
  if (c.ownObject) {
    std::erase_if(groundStrips_, [&c](const PlacedStrip& s) { return s.record == &c; });
    world_->removeCollisionObject(c.ownObject.get());
    c.ownObject.reset();
    c.ownActor.reset();
  } else if (c.body) {
    // The body's compound still points at the parts: they stay alive with the body until it
    // is rebuilt without them.
    Actor& a = c.body->actor;
    std::replace(a.children.begin(), a.children.end(), &c, static_cast<ColliderRecord*>(nullptr));
    std::erase(a.colliders, &c);
    for (ShapePart& p : c.build.parts) c.body->retired.push_back(std::move(p.shape));
    c.build.parts.clear();
    c.shapeDirty = true;
    c.body->shapeDirty = true;
  }
  c.placed = false;
  c.body = nullptr;
  dirty_ = true;
}

// --- Bodies ----------------------------------------------------------------------------------

void BulletScene::BuildBody(BodyRecord& b) {
  RigidBody& rb = *b.component;
  const Transform& t = rb.GetTransform();
  DropJointsOf(b);
  if (b.body) world_->removeRigidBody(b.body.get());

  struct Item {
    ColliderRecord* collider;
    btTransform pose;  // in the body object's frame
    btCollisionShape* shape;
    float volume;
  };
  std::vector<Item> items;
  const btTransform toObject = ObjectPose(t).inverse();
  for (auto& c : colliders_) {
    if (!c->placed || c->body != &b || c->trigger) continue;
    if (c->shapeDirty) BuildShape(*c);
    const Transform& ct = c->component->GetTransform();
    const btTransform rel = toObject * ObjectPose(ct);
    c->localVersion = ct.Version() - t.Version();
    for (const ShapePart& p : c->build.parts)
      items.push_back({c.get(), rel * p.local, p.shape.get(), p.volume});
  }

  btVector3 com(0, 0, 0);
  float totalVolume = 0;
  for (const Item& it : items) {
    com += it.pose.getOrigin() * it.volume;
    totalVolume += it.volume;
  }
  if (rb.customCenterOfMass)
    com = ToBt(Vector3::Scale(rb.centerOfMass, t.LossyScale()));
  else
    com = totalVolume > 0 ? com / totalVolume : btVector3(0, 0, 0);

  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(items.size()));
  b.actor.children.clear();
  b.actor.colliders.clear();
  btVector3 inertia(0, 0, 0);
  float friction = 0, bounce = 0;
  for (const Item& it : items) {
    btTransform child = it.pose;
    child.setOrigin(child.getOrigin() - com);
    compound->addChildShape(child, it.shape);
    b.actor.children.push_back(it.collider);
    if (std::find(b.actor.colliders.begin(), b.actor.colliders.end(), it.collider) ==
        b.actor.colliders.end()) {
      b.actor.colliders.push_back(it.collider);
      friction += it.collider->component->friction;
      bounce += it.collider->component->bounciness;
    }
    if (totalVolume > 0) inertia += PartInertia(child, *it.shape) * (it.volume / totalVolume);
  }
  // A body without solid parts (only triggers) still needs a finite inertia: a ball of 0.5.
  if (totalVolume <= 0) inertia = btVector3(0.1f, 0.1f, 0.1f);
  b.inertiaPerKg = inertia;
  b.com = FromBt(com);

  if (!b.body) {
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, compound.get(), inertia);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b.actor);
    b.body->setSleepingThresholds(0.05f, 0.05f);
    b.body->setFlags(0);  // no gyroscopic term, as in the usual game engines
    b.actor.object = b.body.get();
    if (rb.velocityPending_) {
      b.body->setLinearVelocity(ToBt(rb.pendingVelocity_));
      b.body->setAngularVelocity(ToBt(rb.pendingAngularVelocity_));
      rb.velocityPending_ = false;
    }
  } else {
    b.body->setCollisionShape(compound.get());
  }
  b.actor.compound = std::move(compound);
  b.retired.clear();
  const btTransform pose = ComPose(b);
  b.body->setWorldTransform(pose);
  b.body->setInterpolationWorldTransform(pose);
  b.steppedPose = pose;
  if (!b.actor.colliders.empty()) {
    const float n = static_cast<float>(b.actor.colliders.size());
    b.body->setFriction(friction / n);
    b.body->setRestitution(bounce / n);
  }
  b.version = t.Version();
  b.scale = t.LossyScale();
  b.mass = -1;  // gives every property to Bullet again
  b.continuous = !(rb.collisionDetection == CollisionDetection::Continuous);
  b.shapeDirty = false;
  ApplyBodyProperties(b);
  world_->addRigidBody(b.body.get(), kGroup, kMask);
  b.body->activate(true);
}

void BulletScene::ApplyBodyProperties(BodyRecord& b) {
  btRigidBody* body = b.body.get();
  if (!body) return;
  const RigidBody& rb = *b.component;
  const bool inWorld = body->isInWorld();

  const bool kinematic = rb.isKinematic;
  const float mass = std::max(rb.mass, 1e-6f);
  if (kinematic != b.kinematic || mass != b.mass) {
    const bool reAdd = inWorld && kinematic != b.kinematic;
    if (reAdd) world_->removeRigidBody(body);
    int flags = body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (kinematic) {
      body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
      body->setMassProps(0, btVector3(0, 0, 0));
      body->setLinearVelocity(btVector3(0, 0, 0));
      body->setAngularVelocity(btVector3(0, 0, 0));
      body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
      body->setCollisionFlags(flags);
      body->setMassProps(mass, b.inertiaPerKg * mass);
      if (body->getActivationState() == DISABLE_DEACTIVATION) body->forceActivationState(ACTIVE_TAG);
    }
    body->updateInertiaTensor();
    b.kinematic = kinematic;
    b.mass = mass;
    b.gravity = !rb.useGravity;  // set again below
    b.steppedPose = body->getWorldTransform();
    if (reAdd) world_->addRigidBody(body, kGroup, kMask);
  }
  if (rb.useGravity != b.gravity) {
    b.gravity = rb.useGravity;
    body->setFlags(b.gravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
    body->setGravity(b.gravity ? world_->getGravity() : btVector3(0, 0, 0));
  }

  const RigidbodyConstraints k = rb.constraints;
  auto free = [k](RigidbodyConstraints f) { return HasAny(k, f) ? btScalar(0) : btScalar(1); };
  const btVector3 linear(free(RigidbodyConstraints::FreezePositionX),
                         free(RigidbodyConstraints::FreezePositionY),
                         free(RigidbodyConstraints::FreezePositionZ));
  const btVector3 angular = rb.RotationLocked() ? btVector3(0, 0, 0)
                                                : btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                                            free(RigidbodyConstraints::FreezeRotationY),
                                                            free(RigidbodyConstraints::FreezeRotationZ));
  if (linear != b.linearFactor) {
    b.linearFactor = linear;
    body->setLinearFactor(linear);
    body->setLinearVelocity(body->getLinearVelocity() * linear);
  }
  if (angular != b.angularFactor) {
    b.angularFactor = angular;
    body->setAngularFactor(angular);
    body->setAngularVelocity(body->getAngularVelocity() * angular);
  }

  const bool continuous = rb.collisionDetection == CollisionDetection::Continuous;
  if (continuous != b.continuous) {
    b.continuous = continuous;
    btScalar threshold = 0, radius = 0;
    if (continuous && b.actor.compound && b.actor.compound->getNumChildShapes() > 0) {
      btVector3 lo, hi;
      b.actor.compound->getAabb(btTransform::getIdentity(), lo, hi);
      const btVector3 half = (hi - lo) * btScalar(0.5);
      const btScalar inner = std::max(btScalar(1e-3), std::min(half.x(), std::min(half.y(), half.z())));
      // Sweep a ball well inside the body whenever it moves more than half of that per step.
      threshold = inner * btScalar(0.5);
      radius = inner * btScalar(0.8);
    }
    body->setCcdMotionThreshold(threshold);
    body->setCcdSweptSphereRadius(radius);
  }
}

// --- Joints ----------------------------------------------------------------------------------

void BulletScene::DropConstraint(JointRecord& j) {
  if (j.constraint) {
    world_->removeConstraint(j.constraint.get());
    j.constraint.reset();
    dirty_ = true;
  }
  j.own = nullptr;
  j.connected = nullptr;
}

void BulletScene::DropJointsOf(BodyRecord& b) {
  for (auto& j : joints_)
    if (j->own == &b || j->connected == &b) DropConstraint(*j);
}

void BulletScene::BuildJoint(JointRecord& j) {
  Joint& jc = *j.component;
  RigidBody* ownRb = jc.Body();
  BodyRecord* own = ownRb ? ownRb->record_ : nullptr;
  if (!own || !own->body || own->shapeDirty) return;
  BodyRecord* conn = nullptr;
  if (jc.connectedBody.Block()) {
    RigidBody* c = jc.connectedBody.Get();
    if (!c || c->IsBeingDestroyed() || c->Object().IsBeingDestroyed()) {
      j.dead = true;
      rt_.Log().Info("joint on \"" + jc.Object().Path() + "\" lost its connected body and left the world");
      return;
    }
    conn = c->record_;
    if (!conn || !conn->body || conn->shapeDirty) return;
    if (conn == own) {
      j.dead = true;
      rt_.Log().Warning("joint on \"" + jc.Object().Path() + "\" is connected to its own body");
      return;
    }
  }

  const Transform& ot = ownRb->GetTransform();
  const btVector3 anchor = ToBt(Vector3::Scale(jc.anchor, ot.LossyScale()));
  const btTransform ownPose = ObjectPose(ot);
  const btTransform connPose =
      conn ? ObjectPose(conn->component->GetTransform()) : btTransform::getIdentity();
  if (!jc.hasRest_) {
    btTransform frame = ownPose * btTransform(ToBt(jc.LocalFrame()), anchor);
    if (jc.AxesFromConnected()) frame.setBasis(connPose.getBasis());
    const btTransform onConn = connPose.inverse() * frame;
    jc.restAnchorOnConnected_ = FromBt(onConn.getOrigin());
    jc.restFrameOnConnected_ = FromBt(onConn.getRotation());
    jc.restFrameOnOwn_ = FromBt((ownPose.inverse() * frame).getRotation());
    jc.hasRest_ = true;
  }
  const btTransform frameOwn(ToBt(jc.restFrameOnOwn_), anchor);
  const btTransform frameConn(ToBt(jc.restFrameOnConnected_), ToBt(jc.restAnchorOnConnected_));
  j.frameOwn = btTransform(btQuaternion::getIdentity(), -ToBt(own->com)) * frameOwn;
  j.frameConnected =
      conn ? btTransform(btQuaternion::getIdentity(), -ToBt(conn->com)) * frameConn : frameConn;
  j.own = own;
  j.connected = conn;
  jc.CreateConstraint(j);
  if (!j.constraint) return;
  j.constraint->setBreakingImpulseThreshold(jc.breakForce * dt_);
  // Jointed parts do not collide with each other (the rider's hand and the handlebar).
  world_->addConstraint(j.constraint.get(), true);
  own->body->activate(true);
  if (conn) conn->body->activate(true);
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
}

void BulletScene::Sync() {
  if (!dirty_) return;
  pushedMoves_ = kNotPushed;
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

void BulletScene::CheckLayersAndScales() {
  std::vector<const Actor*> refresh;
  for (auto& c : colliders_) {
    if (!c->placed) continue;
    const int layer = c->component->Object().Layer();
    if (layer != c->layer) {
      c->layer = layer;
      if (c->ownActor)
        refresh.push_back(c->ownActor.get());
      else if (c->body)
        refresh.push_back(&c->body->actor);
    }
  }
  RefreshProxies(refresh);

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
    const Transform& t = b->component->GetTransform();
    if (t.Version() != b->version && t.LossyScale() != b->scale)
      for (auto& c : colliders_)
        if (c->body == b.get() && !c->ownActor) rebuild.push_back(c->component);
  }
  for (Collider* c : rebuild) MarkDirty(*c);
}

void BulletScene::PushMovedObjects(bool forStep) {
  for (auto& b : bodies_) {
    btRigidBody* body = b->body.get();
    if (!body) continue;
    const Transform& t = b->component->GetTransform();
    const std::uint64_t v = t.Version();
    if (v != b->version) {
      b->version = v;
      const btTransform pose = ComPose(*b);
      body->setWorldTransform(pose);
      body->setInterpolationWorldTransform(pose);
      body->activate(true);
      world_->updateSingleAabb(body);
    }
    if (forStep && b->kinematic) {
      // Bodies it pushes see the speed of the move.
      btVector3 lin, ang;
      btTransformUtil::calculateVelocity(b->steppedPose, body->getWorldTransform(), dt_, lin, ang);
      body->setLinearVelocity(lin);
      body->setAngularVelocity(ang);
      b->steppedPose = body->getWorldTransform();
    }
  }
  for (auto& c : colliders_) {
    if (!c->ownObject) continue;
    const Transform& t = c->component->GetTransform();
    const std::uint64_t v = t.Version();
    if (v == c->version) continue;
    c->version = v;
    c->ownObject->setWorldTransform(ObjectPose(t));
    world_->updateSingleAabb(c->ownObject.get());
  }
  pushedMoves_ = rt_.TransformMoves();
}

// --- Collision rules -------------------------------------------------------------------------

bool BulletScene::Filter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  const Actor* a = ActorOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
  const Actor* b = ActorOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
  return a && b && rules->ShouldCollide(*a, *b);
}

void BulletScene::RefreshProxies(const std::vector<const Actor*>& actors) {
  std::vector<btCollisionObject*> done;
  for (const Actor* a : actors) {
    if (!a || !a->object || !a->object->getBroadphaseHandle()) continue;
    if (std::find(done.begin(), done.end(), a->object) != done.end()) continue;
    done.push_back(a->object);
    // A new proxy finds its pairs again through the filter: pairs that the rules now forbid
    // are gone, pairs they now allow appear at once.
    world_->refreshBroadphaseProxy(a->object);
    a->object->activate(false);  // a sleeping body must notice its new neighbours
  }
}

void BulletScene::RefreshActorsOf(std::uint64_t colliderId) {
  std::vector<const Actor*> actors;
  for (auto& c : colliders_) {
    if (c->id != colliderId || !c->placed) continue;
    if (c->ownActor)
      actors.push_back(c->ownActor.get());
    else if (c->body)
      actors.push_back(&c->body->actor);
  }
  RefreshProxies(actors);
}

void BulletScene::SetLayerIgnored(int a, int b, bool ignore) {
  if (!rules_.SetLayerIgnored(a, b, ignore)) return;
  std::vector<const Actor*> actors;
  for (auto& c : colliders_) {
    if (!c->placed || (c->layer != a && c->layer != b)) continue;
    if (c->ownActor)
      actors.push_back(c->ownActor.get());
    else if (c->body)
      actors.push_back(&c->body->actor);
  }
  RefreshProxies(actors);
}

void BulletScene::SetPairIgnored(const Collider& a, const Collider& b, bool ignore) {
  if (!rules_.SetPairIgnored(a.Id(), b.Id(), ignore)) return;
  RefreshActorsOf(a.Id());
  RefreshActorsOf(b.Id());
}

// --- The step --------------------------------------------------------------------------------

void BulletScene::Step(float dt) {
  dt_ = dt;
  CheckLayersAndScales();
  for (auto& b : bodies_) ApplyBodyProperties(*b);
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
  for (auto& b : bodies_)
    if (b->body && !b->kinematic) clampSpin(*b);

  world_->stepSimulation(dt, 0);

  for (auto& b : bodies_) {
    if (!b->body || b->kinematic) continue;
    const RigidBody& rb = *b->component;
    const btScalar linear = std::max(0.0f, 1 - rb.drag * dt);
    const btScalar angular = std::max(0.0f, 1 - rb.angularDrag * dt);
    if (linear != 1) b->body->setLinearVelocity(b->body->getLinearVelocity() * linear);
    if (angular != 1) b->body->setAngularVelocity(b->body->getAngularVelocity() * angular);
    clampSpin(*b);
  }
  WriteBackPoses();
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

void BulletScene::WriteBackPoses() {
  const btTransform identity = btTransform::getIdentity();
  for (BodyRecord* b : byDepth_) {
    if (!b->body || b->kinematic) continue;
    btTransform pose = b->body->getWorldTransform() * btTransform(identity.getRotation(), -ToBt(b->com));
    b->component->GetTransform().SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
  }
  // Only after every write: a parent's write changes its children's versions too.
  for (BodyRecord* b : byDepth_) b->version = b->component->GetTransform().Version();
}

void BulletScene::CollectTriggerPairs() {
  decltype(overlaps_) now;
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const Actor* a = ActorOf(m->getBody0());
    const Actor* b = ActorOf(m->getBody1());
    if (!a || !b || (a->kind != ActorKind::Trigger && b->kind != ActorKind::Trigger)) continue;
    for (int p = 0; p < m->getNumContacts(); ++p) {
      const btManifoldPoint& pt = m->getContactPoint(p);
      if (pt.getDistance() > 0) continue;
      ColliderRecord* ca = a->ColliderAt(pt.m_index0);
      ColliderRecord* cb = b->ColliderAt(pt.m_index1);
      if (!ca || !cb || ca == cb || rules_.Ignored(*ca, *cb)) continue;
      if (ca->id > cb->id) std::swap(ca, cb);
      now.emplace(std::make_pair(ca->id, cb->id),
                  std::make_pair(Ref<Collider>(ca->component), Ref<Collider>(cb->component)));
    }
  }
  for (const auto& [key, pair] : now)
    if (!overlaps_.count(key)) enters_.push_back(pair);
  overlaps_ = std::move(now);
}

std::vector<std::pair<Ref<Collider>, Ref<Collider>>> BulletScene::TakeTriggerEnters() {
  auto out = std::move(enters_);
  enters_.clear();
  return out;
}

// --- Ray casts -------------------------------------------------------------------------------

bool BulletScene::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                          RaycastHit* out) {
  const Vector3 dir = direction.Normalized();
  if (dir.SqrMagnitude() == 0 || !(maxDistance > 0)) return false;
  const float length = std::isfinite(maxDistance) ? maxDistance : 1e6f;
  Sync();
  // Between two rays of a frame nothing has usually moved: Bullet has every pose already.
  if (pushedMoves_ != rt_.TransformMoves()) PushMovedObjects(false);
  // Ground strips are tested here, exactly in their own plane, when the ray runs in it (the
  // game's rays all do); Bullet's general convex cast of the ray against each of their slabs was
  // most of a ray's cost. Everything else, and a strip the ray crosses at a slant, goes to Bullet.
  ColliderRecord* stripHit = nullptr;
  float stripDistance = length;
  Vector3 stripNormal;
  const std::uint64_t stamp = ++rayCount_;
  for (const PlacedStrip& placed : groundStrips_) {
    if (!exactGroundRays_) break;
    ColliderRecord* c = placed.record;
    if (!((layerMask >> c->component->Object().Layer()) & 1)) continue;
    const auto& strip = static_cast<const GroundStrip&>(*c->component);
    const btTransform& pose = c->ownObject->getWorldTransform();
    const btVector3 o = pose.invXform(ToBt(origin));
    const btVector3 d = pose.getBasis().transpose() * ToBt(dir);
    const float halfDepth = std::fabs(strip.depth * c->builtScale.z) * 0.5f;
    if (std::fabs(d.z()) > 1e-6f || !(std::fabs(o.z()) < halfDepth)) continue;
    c->ownActor->rayStamp = stamp;  // Bullet's cast leaves it out
    const float planar = std::hypot(d.x(), d.y());
    const Vector2 d2{d.x() / planar, d.y() / planar};
    float distance;
    Vector2 normal;
    if (!placed.slabs.Raycast({o.x(), o.y()}, d2, stripDistance, distance, normal)) continue;
    if (placed.slabs.Contains({o.x(), o.y()})) continue;  // as for any collider holding the origin
    stripHit = c;
    stripDistance = distance;
    stripNormal = FromBt(pose.getBasis() * btVector3(normal.x, normal.y, 0));
  }
  // The rest only matters up to the strip's hit.
  const float rest = stripHit ? stripDistance : length;
  RayCallback cb(origin, layerMask, stamp);
  if (rest > 0) world_->rayTest(ToBt(origin), ToBt(origin + dir * rest), cb);
  if (stripHit && (!cb.Hit() || cb.m_closestHitFraction >= 1)) {
    if (out) {
      out->point = origin + dir * stripDistance;
      out->normal = stripNormal;
      out->distance = stripDistance;
      out->collider = Ref<Collider>(stripHit->component);
      out->rigidbody = Ref<RigidBody>(stripHit->body ? stripHit->body->component : nullptr);
      out->object = Ref<SceneObject>(&stripHit->component->Object());
    }
    return true;
  }
  if (!cb.Hit()) return false;
  if (out) {
    const float distance = cb.m_closestHitFraction * rest;
    ColliderRecord* hit = cb.Hit();
    out->point = origin + dir * distance;
    out->normal = cb.Normal();
    out->distance = distance;
    out->collider = Ref<Collider>(hit->component);
    out->rigidbody = Ref<RigidBody>(hit->body ? hit->body->component : nullptr);
    out->object = Ref<SceneObject>(&hit->component->Object());
  }
  return true;
}

}  // namespace fl
