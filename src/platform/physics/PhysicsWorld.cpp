/*
 * Stands between the engine and the Bullet scene it owns: settings, rules and ray casts pass
 * through to the scene, with layer numbers checked here first. A physics step runs the scene, then
 * reports new trigger overlaps to the behaviours of both objects. Those behaviours may destroy
 * either end, so the overlaps travel as references that are looked up again before use.
 */
#include "platform/physics/PhysicsWorld.h"

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BulletScene.h"
#include "platform/physics/Collider.h"

namespace fl {

namespace {

bool ValidLayer(int layer) { return layer >= 0 && layer < PhysicsWorld::kLayerCount; }

// Calls OnTriggerEnter(other) on the live behaviours of an object. A behaviour may destroy or
// switch off things as it goes, so each call checks again that both ends are still there.
void SendEnter(SceneObject& object, const Ref<Collider>& other) {
  // Collecting references first keeps the loop independent of what the callbacks do to the
  // object's components: one added meanwhile is not called for this overlap, one destroyed reads
  // as none.
  std::vector<Ref<Behaviour>> targets;
  for (Behaviour* b : object.GetComponents<Behaviour>()) targets.emplace_back(b);
  for (const Ref<Behaviour>& t : targets) {
    Behaviour* b = t.Get();
    Collider* o = other.Get();
    if (!b || !o || !b->IsActiveAndEnabled() || b->IsBeingDestroyed() || b->Object().IsBeingDestroyed())
      continue;
    b->OnTriggerEnter(*o);
  }
}

}  // namespace

PhysicsWorld::PhysicsWorld(Runtime& rt) : rt_(rt), scene_(std::make_unique<BulletScene>(rt)) {}

// Defined here because the header only declares BulletScene, and unique_ptr needs the whole type
// to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetGravity(const Vector3& g) { scene_->SetGravity(g); }

Vector3 PhysicsWorld::Gravity() const { return scene_->Gravity(); }

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
    rt_.Log().Warning("IgnoreLayerCollision: layers are 0 to 31, got " + std::to_string(layerA) + " and " +
                      std::to_string(layerB));
    return;
  }
  scene_->SetLayerIgnored(layerA, layerB, ignore);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
  // A layer out of range, such as 32, reads as not ignored, and the check stops before the rules
  // are asked.
  return ValidLayer(layerA) && ValidLayer(layerB) && scene_->Rules().LayerIgnored(layerA, layerB);
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  scene_->SetPairIgnored(a, b, ignore);
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
  return scene_->Rules().PairIgnored(a.Id(), b.Id());
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           RaycastHit& out, int layerMask) {
  return scene_->Raycast(origin, direction, maxDistance, layerMask, &out);
}

bool PhysicsWorld::RaycastAsStepped(const Vector3& origin, const Vector3& direction, float maxDistance,
                                    RaycastHit& out, int layerMask) {
  // The final false is what sets this apart from Raycast: pending changes are not brought in
  // first.
  return scene_->Raycast(origin, direction, maxDistance, layerMask, &out, false);
}

void PhysicsWorld::SetExactGroundRays(bool on) { scene_->SetExactGroundRays(on); }

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           int layerMask) {
  return scene_->Raycast(origin, direction, maxDistance, layerMask, nullptr);
}

int PhysicsWorld::BodyCount() const { return scene_->BodyCount(); }
int PhysicsWorld::ColliderCount() const { return scene_->ColliderCount(); }
int PhysicsWorld::JointCount() const { return scene_->JointCount(); }

void PhysicsWorld::PhysicsStep(Runtime&, float dt) {
  scene_->Step(dt);
  // Counted before the callbacks, so a behaviour reading StepCount there finds this step included.
  ++steps_;
  // Both objects hear of a new overlap: the trigger's and the other collider's.
  for (const auto& [a, b] : scene_->TakeTriggerEnters()) {
    if (Collider* ca = a.Get()) SendEnter(ca->Object(), b);
    // Looked up only now, since the calls for the first side may have destroyed this collider.
    if (Collider* cb = b.Get()) SendEnter(cb->Object(), a);
  }
}

void PhysicsWorld::BeforeRender(Runtime& rt) { scene_->SetDrawnPoses(static_cast<float>(rt.StepFraction())); }

}  // namespace fl
