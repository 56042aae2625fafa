#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BalancedCompound.h"
#include "platform/physics/BulletScene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/GroundStrip.h"
#include "platform/physics/RigidBody.h"

namespace fl {

namespace {

// Below this many parts a bounds tree is built bottom up, which costs the cube of the count:
// small, so that placing a level with a long ground strip stays quick.
constexpr int kBottomUpParts = 8;

}  // namespace

// --- Shapes of the colliders -----------------------------------------------------------------

void ShapeParts::AddBox(const Vector3& center, const Vector3& half, float margin, float volume) {
  auto box = std::make_unique<btBoxShape>(ToBt(half));
  box->setMargin(margin);
  Add(btTransform(btQuaternion::getIdentity(), ToBt(center)), std::move(box), volume);
}

void ShapeParts::AddSphere(const Vector3& center, float radius, float volume) {
  Add(btTransform(btQuaternion::getIdentity(), ToBt(center)), std::make_unique<btSphereShape>(radius),
      volume);
}

void ShapeParts::AddCapsule(const Vector3& center, int axis, float radius, float length, float volume) {
  std::unique_ptr<btCollisionShape> shape;
  switch (axis) {
    case 0:
      shape = std::make_unique<btCapsuleShapeX>(radius, length);
      break;
    case 1:
      shape = std::make_unique<btCapsuleShape>(radius, length);
      break;
    default:
      shape = std::make_unique<btCapsuleShapeZ>(radius, length);
      break;
  }
  Add(btTransform(btQuaternion::getIdentity(), ToBt(center)), std::move(shape), volume);
}

void ShapeParts::AddHull(const std::vector<Vector3>& points, float margin, float volume) {
  auto hull = std::make_unique<btConvexHullShape>();
  for (const Vector3& p : points) hull->addPoint(ToBt(p), false);
  hull->recalcLocalAabb();
  hull->setMargin(margin);
  Add(btTransform::getIdentity(), std::move(hull), volume);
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
  // Parts come in order along the ground: their bounds tree is built balanced in one go, not
  // part by part (which made it nearly a list and cost the square of the parts).
  actor->compound = std::make_unique<BalancedCompound>(c.build.parts, kBottomUpParts);
  actor->children.assign(c.build.parts.size(), &c);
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

}  // namespace fl
