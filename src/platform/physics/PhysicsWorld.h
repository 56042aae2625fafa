#pragma once
// The physics module: one rigid-body world per runtime. Every physics step it takes the poses
// of objects that scripts moved by hand, steps the world by the fixed step, keeps each body
// under its maximum angular velocity, writes the poses back to the objects and then reports
// new trigger overlaps (OnTriggerEnter) to the behaviours of both objects.
//
// Collision rules: a 32 × 32 layer matrix (by the objects' layers) and pairs of colliders that
// ignore each other. Both can change at any time; pairs already touching follow the new rule
// from the next step on. Triggers obey the same rules.
//
// The same scene, built the same way in a fresh runtime and stepped the same way, gives the
// same poses to the bit. Bodies asleep all step cost nothing of their own: their objects are
// not written.

#include <cstdint>
#include <memory>

#include "platform/core/EngineModule.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"

namespace fl {

class BulletScene;
class Collider;
class Runtime;

class PhysicsWorld final : public EngineModule {
 public:
  static constexpr int kLayerCount = 32;
  static constexpr int kIgnoreRaycastLayer = 2;
  // Every layer but "Ignore Raycast".
  static constexpr int DefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
  static constexpr int AllLayers = ~0;

  explicit PhysicsWorld(Runtime& rt);
  ~PhysicsWorld() override;

  void SetGravity(const Vector3& g);
  Vector3 Gravity() const;

  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;
  void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
  bool GetIgnoreCollision(const Collider& a, const Collider& b) const;

  // The nearest non-trigger collider on a layer of layerMask along the ray, within
  // maxDistance. A collider that contains the origin is not reported. False (and `out` left
  // as it was) when nothing is hit.
  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& out,
               int layerMask = DefaultRaycastLayers);
  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
               int layerMask = DefaultRaycastLayers);
  // The same ray against the world exactly as the last physics step (or the last ray cast
  // above) left it: what was added, changed or moved since is not brought in first, so it is
  // not seen either. For onlookers such as the camera, whose looks must not change the ride:
  // bringing new and moved objects in at another moment of the frame changes the order Bullet
  // meets them in, and so where the bodies go afterwards.
  bool RaycastAsStepped(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& out,
                        int layerMask = DefaultRaycastLayers);

  // Rays in a ground strip's plane are tested against it by the strip itself (the default), or
  // all go through Bullet's convex cast against the strip's slabs: the same hits, more slowly.
  void SetExactGroundRays(bool on);

  long long StepCount() const { return steps_; }
  int BodyCount() const;
  int ColliderCount() const;
  int JointCount() const;  // joints whose constraint is in the world

  void PhysicsStep(Runtime& rt, float dt) override;
  // Moving bodies are drawn between their last two stepped poses, as far along as the game
  // clock is past the last step (Transform::DrawnPosition).
  void BeforeRender(Runtime& rt) override;

  // The engine side of the components (bodies, colliders, joints join and leave through it).
  BulletScene& Scene() { return *scene_; }

 private:
  Runtime& rt_;
  std::unique_ptr<BulletScene> scene_;
  long long steps_ = 0;
};

}  // namespace fl
