#pragma once
// The base of every collider. A collider belongs to the RigidBody on its own object or on the
// nearest object above it; with no body above it is static (level geometry). A trigger makes
// no contact response: it reports OnTriggerEnter to the behaviours of both objects instead.
//
// Shape fields are read when the collider joins the world; a script that changes them later
// calls Refresh(). Disabling the collider or its object takes it out of the world.

#include <cstdint>

#include "platform/core/ClassBuilder.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace fl {

class RigidBody;
struct ColliderRecord;
class ShapeBuild;

class Collider : public Component {
 public:
  static constexpr const char* kTypeName = "Collider";
  static void Describe(ClassBuilder<Collider>& c);
  Collider();
  ~Collider() override;

  bool isTrigger = false;
  float friction = 0.6f;  // combined with the other collider's by averaging
  float bounciness = 0;   // restitution, combined by averaging

  // The body this collider moves with (none for a static collider or outside a world).
  RigidBody* AttachedRigidbody() const;
  // Rebuilds the collider's shape from its fields at the next physics step.
  void Refresh();
  // Whether a world point lies inside the collider's volume (ray casts that start inside a
  // collider do not report it).
  virtual bool ContainsPoint(const Vector3& worldPoint) const = 0;
  std::uint64_t Id() const { return id_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // The world point in the collider object's frame, unscaled (world units along its axes).
  Vector3 ToLocalUnscaled(const Vector3& worldPoint) const;

 private:
  friend class BulletScene;
  // Adds the collider's convex parts, placed in its object's frame with the object's world
  // scale already applied, to `out`.
  virtual void AppendShapes(ShapeBuild& out, const Vector3& scale) const = 0;

  ColliderRecord* record_ = nullptr;
  std::uint64_t id_;
};

}  // namespace fl
