/*
 * Ties a collider component's life to the physics world through ColliderHandle: it joins when
 * enabled, leaves when disabled and is forgotten when destroyed. Without a PhysicsWorld module,
 * enabling does nothing.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/physics/ColliderHandle.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace fl {

namespace {
// Ids start at 1 and rise with each construction; trigger overlaps order their pairs by them.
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

Collider::~Collider() { ColliderHandle(record_).Leave(*this); }

RigidBody* Collider::AttachedRigidbody() const { return ColliderHandle(record_).AttachedBody(); }

void Collider::Refresh() { ColliderHandle(record_).MarkDirty(*this); }

void Collider::OnEnable() {
  if (auto* w = Rt().Module<PhysicsWorld>()) ColliderHandle::Join(*w, *this);
}

void Collider::OnDisable() { ColliderHandle(record_).Leave(*this); }

void Collider::OnDestroy() {
  if (auto* w = Rt().Module<PhysicsWorld>()) ColliderHandle::Forget(*w, *this);
}

// Undoes position and rotation but not scale, so callers compare with scaled sizes: at scale 2, a
// point 1 away stays 1 away.
Vector3 Collider::ToLocalUnscaled(const Vector3& worldPoint) const {
  const Transform& t = GetTransform();
  return t.Rotation().Inverse() * (worldPoint - t.Position());
}

}  // namespace fl
