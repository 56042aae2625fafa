/*
 * Keeps each object's position, rotation and scale relative to its parent and works out world
 * values on demand by walking up the chain. Nothing is cached, so a parent's move shows in its
 * children at once. The setters end in Touch, which raises the version numbers others can compare
 * to detect movement.
 */
#include "platform/Transform.h"

#include <algorithm>
#include <string_view>

#include "platform/Runtime.h"
#include "platform/SceneObject.h"

namespace fl {

void Transform::Touch() {
  ++version_;
  // The runtime-wide count tells whether any transform moved without visiting them all.
  ++Object().Rt().transformMoves_;
}

void Transform::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  Touch();
}
void Transform::SetLocalRotation(const Quaternion& q) {
  localRotation_ = q.Normalized();
  Touch();
}
void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  Touch();
}

Vector3 Transform::Position() const {
  if (!parent_) return localPosition_;
  return parent_->TransformPoint(localPosition_);
}

Quaternion Transform::Rotation() const {
  if (!parent_) return localRotation_;
  return parent_->Rotation() * localRotation_;
}

Vector3 Transform::LossyScale() const {
  if (!parent_) return localScale_;
  return Vector3::Scale(parent_->LossyScale(), localScale_);
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
  // Scale comes first, then rotation, then position. With scale 2, a quarter turn about z and
  // position (5, 0, 0), the point (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0), then (5, 2, 0).
  Vector3 p = Rotation() * Vector3::Scale(LossyScale(), local);
  return Position() + p;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  Vector3 d = Rotation().Inverse() * (world - Position());
  Vector3 s = LossyScale();
  // Undoes TransformPoint in reverse order. An axis scaled to zero can't be undone and gives 0
  // instead of a division by zero.
  return {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, s.z != 0 ? d.z / s.z : 0};
}

void Transform::SetPosition(const Vector3& p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Touch();
}

void Transform::SetRotation(const Quaternion& q) {
  // Taking the parent's rotation off on the left matches Rotation, which multiplies the parent's
  // in on the left.
  localRotation_ = (parent_ ? parent_->Rotation().Inverse() * q : q).Normalized();
  Touch();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  SetPosition(p);
  SetRotation(q);
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == parent_ || parent == this) return;
  for (Transform* t = parent; t; t = t->parent_)
    if (t == this) return;  // would make a loop
  // The world pose must be read before parent_ changes, as it depends on the old chain.
  Vector3 wp = Position();
  Quaternion wr = Rotation();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    SetPosition(wp);
    SetRotation(wr);
  }
  Touch();
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

// Walks one path part per level: "a/b" finds child a, then b below it. The first child with a
// matching name that isn't being destroyed wins, and a missing part ends the search with null.
Transform* Transform::Find(const std::string& path) const {
  const Transform* cur = this;
  std::size_t start = 0;
  while (cur && start <= path.size()) {
    std::size_t slash = path.find('/', start);
    // A view, not a copy: touch controls look their buttons up by name every frame.
    std::string_view part = std::string_view(path).substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_) {
      if (!c->Object().IsBeingDestroyed() && c->Object().Name() == part) {
        next = c;
        break;
      }
    }
    cur = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(cur);
}

Transform* Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

std::uint64_t Transform::Version() const {
  std::uint64_t v = version_;
  // Adding the ancestors' versions makes a parent's move count for the child: own 3 and parent 5
  // give 8, and 9 once the parent moves.
  for (Transform* t = parent_; t; t = t->parent_) v += t->version_;
  return v;
}

}  // namespace fl
