#pragma once
// Collider's way into the physics world: joining, leaving, rebuilding its shape, and the body
// it moves with. A handle on a collider that is not in a world does nothing.

namespace fl {

class Collider;
class PhysicsWorld;
class RigidBody;
struct ColliderRecord;

class ColliderHandle {
 public:
  explicit ColliderHandle(ColliderRecord* record) : r_(record) {}

  static void Join(PhysicsWorld& world, Collider& c);
  void Leave(Collider& c) const;
  // The collider is gone for good: the pairs that ignored it go too.
  static void Forget(PhysicsWorld& world, const Collider& c);

  // Rebuilds the shape from the collider's fields at the next update of the world.
  void MarkDirty(Collider& c) const;
  // The body it moves with once the world is up to date (none for a static collider).
  RigidBody* AttachedBody() const;

 private:
  ColliderRecord* r_;
};

}  // namespace fl
