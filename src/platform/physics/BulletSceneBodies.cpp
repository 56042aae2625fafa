/*
 * Turns a body's solid colliders into one Bullet compound and keeps the matching btRigidBody in
 * step with its component's settings. A rebuild gathers the shape parts, finds their centre of
 * mass and inertia, swaps the compound in, then has every property applied again before the body
 * rejoins the world. The btRigidBody itself survives rebuilds, so its velocity carries over. The
 * BodyRecord holds the values last handed to Bullet, and comparing against them keeps unchanged
 * settings from being sent again.
 */
#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/physics/BulletScene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace fl {

namespace {

// The diagonal of a part's inertia per kilogram about the body's centre of mass, in the
// body's axes (the products of inertia are left out: the rig's parts are near symmetric).
btVector3 PartInertia(const btTransform& pose, const btCollisionShape& shape) {
  // The first term is the diagonal of R * I * transpose(R), the second the parallel axis shift. A
  // part 2 along x from the centre adds 0 about x and 4 about y and z.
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

}  // namespace

// --- Bodies ----------------------------------------------------------------------------------

void BulletScene::BuildBody(BodyRecord& b) {
  // Constraints go first, while the body is still in the world: their frames are relative to a
  // centre of mass that may be about to shift.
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
    // Triggers add neither shape nor weight to the body.
    if (!c->placed || c->body != &b || c->trigger) continue;
    if (c->shapeDirty) BuildShape(*c);
    const Transform& ct = c->component->GetTransform();
    const btTransform rel = toObject * ObjectPose(ct);
    // The gap between the two versions is kept, not the version itself, since a write to a parent
    // changes its children's versions too.
    c->localVersion = ct.Version() - t.Version();
    for (const ShapePart& p : c->build.parts)
      items.push_back({c.get(), rel * p.local, p.shape.get(), p.volume});
  }

  // Weighted by volume, as if all parts had one density: volume 1 at x = 0 and volume 3 at x = 4
  // give x = 3.
  btVector3 com(0, 0, 0);
  float totalVolume = 0;
  for (const Item& it : items) {
    com += it.pose.getOrigin() * it.volume;
    totalVolume += it.volume;
  }
  // Part poses carry no scale, so a hand-set centre is scaled to match: (0.5, 0, 0) under a scale
  // of (2, 1, 1) becomes (1, 0, 0).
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
    // One entry per child shape, in the same order, so a child index leads back to its collider; a
    // collider of several parts appears several times here but once in the other list.
    b.actor.children.push_back(it.collider);
    if (std::find(b.actor.colliders.begin(), b.actor.colliders.end(), it.collider) ==
        b.actor.colliders.end()) {
      b.actor.colliders.push_back(it.collider);
      // Summed per collider, not per part: a five-part collider of 0.2 and a one-part collider of
      // 0.6 average to 0.4.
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
    // The mass of 1 is a placeholder until ApplyBodyProperties runs below.
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, compound.get(), inertia);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b.actor);
    b.body->setSleepingThresholds(0.05f, 0.05f);
    b.body->setFlags(0);  // no gyroscopic term, as in the usual game engines
    b.actor.object = b.body.get();
    // Velocity set before the body existed is used up here, on first creation only.
    if (rb.velocityPending_) {
      b.body->setLinearVelocity(ToBt(rb.pendingVelocity_));
      b.body->setAngularVelocity(ToBt(rb.pendingAngularVelocity_));
      rb.velocityPending_ = false;
    }
  } else {
    b.body->setCollisionShape(compound.get());
  }
  // Assigning frees the previous compound, so the body must already point at the new one.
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
  // Recording the current version keeps PushMovedObjects from taking this placement for a move by
  // hand.
  b.version = t.Version();
  b.scale = t.LossyScale();
  // Real masses are at least 1e-6, so -1 never matches.
  b.mass = -1;  // gives every property to Bullet again
  // Stored as the opposite of the wanted mode, so the sweep sizes are worked out again from the
  // new compound.
  b.continuous = !(rb.collisionDetection == CollisionDetection::Continuous);
  b.shapeDirty = false;
  ApplyBodyProperties(b);
  world_->addRigidBody(b.body.get(), kGroup, kMask);
  b.body->activate(true);
}

// Must compare the same values ApplyBodyProperties stores, including the mass floor; without it a
// mass of 0 would look changed each time.
bool BulletScene::AsGivenToBullet(const BodyRecord& b) {
  const RigidBody& rb = *b.component;
  return rb.isKinematic == b.kinematic && std::max(rb.mass, 1e-6f) == b.mass && rb.useGravity == b.gravity &&
         rb.constraints == b.constraints && rb.RotationLocked() == b.rotationLocked &&
         (rb.collisionDetection == CollisionDetection::Continuous) == b.continuous;
}

void BulletScene::ApplyBodyProperties(BodyRecord& b) {
  btRigidBody* body = b.body.get();
  if (!body) return;
  const RigidBody& rb = *b.component;
  const bool inWorld = body->isInWorld();

  const bool kinematic = rb.isKinematic;
  // Bullet takes a mass of 0 as static, hence the floor.
  const float mass = std::max(rb.mass, 1e-6f);
  if (kinematic != b.kinematic || mass != b.mass) {
    // Bullet sorts bodies into static and non-static when they are added, so a kinematic switch
    // needs a fresh add; a new mass alone does not. During a rebuild the body is already out, and
    // BuildBody adds it.
    const bool reAdd = inWorld && kinematic != b.kinematic;
    if (reAdd) world_->removeRigidBody(body);
    int flags = body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (kinematic) {
      body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
      body->setMassProps(0, btVector3(0, 0, 0));
      body->setLinearVelocity(btVector3(0, 0, 0));
      body->setAngularVelocity(btVector3(0, 0, 0));
      // Keeps it from falling asleep. Plain setActivationState cannot leave this state, so the way
      // back is forced as well.
      body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
      body->setCollisionFlags(flags);
      body->setMassProps(mass, b.inertiaPerKg * mass);
      if (body->getActivationState() == DISABLE_DEACTIVATION) body->forceActivationState(ACTIVE_TAG);
    }
    // Recomputes the world-space inverse inertia from the current rotation, so the body's pose
    // must be set before this.
    body->updateInertiaTensor();
    // Counts changes only: +1 on turning kinematic, -1 on turning back, 0 for a new mass.
    // PushMovedObjects relies on the total to skip its walk over the bodies.
    kinematicBodies_ += (kinematic ? 1 : 0) - (b.kinematic ? 1 : 0);
    b.kinematic = kinematic;
    b.mass = mass;
    b.gravity = !rb.useGravity;  // set again below
    // The next kinematic velocity is measured from here, not from an older pose.
    b.steppedPose = body->getWorldTransform();
    if (reAdd) world_->addRigidBody(body, kGroup, kMask);
  }
  if (rb.useGravity != b.gravity) {
    b.gravity = rb.useGravity;
    // Without the flag, adding the body to the world would give it the world's gravity again. Both
    // values also leave the gyroscopic term off.
    body->setFlags(b.gravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
    body->setGravity(b.gravity ? world_->getGravity() : btVector3(0, 0, 0));
  }

  const RigidbodyConstraints k = rb.constraints;
  b.constraints = k;
  b.rotationLocked = rb.RotationLocked();
  // 1 leaves an axis free, 0 freezes it.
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
    // Stops motion already under way on a newly frozen axis: with Y frozen, (3, -5, 2) becomes (3,
    // 0, 2).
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
    // Zeros turn the sweep off, also for a body with no solid parts.
    btScalar threshold = 0, radius = 0;
    if (continuous && b.actor.compound && b.actor.compound->getNumChildShapes() > 0) {
      btVector3 lo, hi;
      b.actor.compound->getAabb(btTransform::getIdentity(), lo, hi);
      const btVector3 half = (hi - lo) * btScalar(0.5);
      // The thinnest half extent decides: bounds of 1 x 0.4 x 2 give 0.2, so a ball of radius 0.16
      // is swept once a step moves the body more than 0.1.
      const btScalar inner = std::max(btScalar(1e-3), std::min(half.x(), std::min(half.y(), half.z())));
      // Sweep a ball well inside the body whenever it moves more than half of that per step.
      threshold = inner * btScalar(0.5);
      radius = inner * btScalar(0.8);
    }
    body->setCcdMotionThreshold(threshold);
    body->setCcdSweptSphereRadius(radius);
  }
}

}  // namespace fl
