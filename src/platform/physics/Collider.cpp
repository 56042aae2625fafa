#include "platform/physics/Collider.h"

#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletScene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace fl {

namespace {
std::uint64_t NextColliderId() {
  static std::uint64_t next = 1;
  return next++;
}
}  // namespace

void Collider::Describe(ClassBuilder<Collider>& c) {
  c.Field("isTrigger", &Collider::isTrigger)
      .Field("friction", &Collider::friction)
      .Field("bounciness", &Collider::bounciness)
      .Method("Refresh", &Collider::Refresh);
}

Collider::Collider() : id_(NextColliderId()) {}

Collider::~Collider() {
  if (record_) record_->scene->RemoveCollider(*this);
}

RigidBody* Collider::AttachedRigidbody() const {
  if (!record_) return nullptr;
  record_->scene->Sync();
  return record_->body ? record_->body->component : nullptr;
}

void Collider::Refresh() {
  if (record_) record_->scene->MarkDirty(*this);
}

void Collider::OnEnable() {
  if (auto* w = Rt().Module<PhysicsWorld>()) w->Scene().AddCollider(*this);
}

void Collider::OnDisable() {
  if (record_) record_->scene->RemoveCollider(*this);
}

void Collider::OnDestroy() {
  if (auto* w = Rt().Module<PhysicsWorld>()) w->Scene().ForgetCollider(*this);
}

Vector3 Collider::ToLocalUnscaled(const Vector3& worldPoint) const {
  const Transform& t = GetTransform();
  return t.Rotation().Inverse() * (worldPoint - t.Position());
}

}  // namespace fl
