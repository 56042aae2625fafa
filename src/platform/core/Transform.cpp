/*
 * Keeps an object's place in the tree and works out where it stands and where it is drawn. Setters
 * store local values and then call Touch, which moves both this transform's version and a counter
 * shared by the whole runtime. World compares its kept pose with that counter and, when they
 * differ, rebuilds it through the parent's. The drawn half lays a shift for one frame over the
 * world pose and leaves the stored position, rotation and version alone.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <string_view>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"

namespace fl {

// Call it after the local values are written. The shared counter makes kept poses stale across the
// runtime, children's included, so no walk down the tree is needed.
void Transform::Touch() {
  ++version_;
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

const Transform::WorldPose& Transform::World() const {
  const std::uint64_t now = Object().Rt().TransformMoves();
  if (world_.at == now) return world_;
  if (!parent_) {
    world_.position = localPosition_;
    world_.rotation = localRotation_;
    world_.scale = localScale_;
  } else {
    const WorldPose& p = parent_->World();
    world_.rotation = p.rotation * localRotation_;
    world_.scale = Vector3::Scale(p.scale, localScale_);
    // The parent's scale applies before its rotation. With an unrotated parent at x = 10, scale 2,
    // and a local x of 3, the world x is 10 + 2 * 3 = 16.
    world_.position = p.position + p.rotation * Vector3::Scale(p.scale, localPosition_);
  }
  world_.at = now;
  return world_;
}

Vector3 Transform::Position() const { return World().position; }

Quaternion Transform::Rotation() const { return World().rotation; }

Vector3 Transform::LossyScale() const { return World().scale; }

Vector3 Transform::TransformPoint(const Vector3& local) const {
  const WorldPose& w = World();
  Vector3 p = w.rotation * Vector3::Scale(w.scale, local);
  return w.position + p;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  const WorldPose& w = World();
  Vector3 d = w.rotation.Inverse() * (world - w.position);
  Vector3 s = w.scale;
  // An axis scaled to zero gives 0 instead of a division by zero.
  return {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, s.z != 0 ? d.z / s.z : 0};
}

void Transform::SetPosition(const Vector3& p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Touch();
}

void Transform::SetRotation(const Quaternion& q) {
  // World is parent * local, so the parent's inverse goes on the left.
  localRotation_ = (parent_ ? parent_->Rotation().Inverse() * q : q).Normalized();
  Touch();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  if (!parent_) {
    localPosition_ = p;
    localRotation_ = q.Normalized();
  } else {
    // SetPosition then SetRotation with one change counted: the parent's kept pose serves both.
    localPosition_ = parent_->InverseTransformPoint(p);
    localRotation_ = (parent_->Rotation().Inverse() * q).Normalized();
  }
  Touch();
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == parent_ || parent == this) return;
  for (Transform* t = parent; t; t = t->parent_)
    if (t == this) return;  // would make a loop
  // Read while the old parent is still linked; the setters below turn these into local values
  // under the new one. The local scale is not adjusted, so the world scale can change.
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

// Each part is matched against direct children only, and the first live match in child order wins,
// with no going back to try a later one of the same name. A part without a match gives null.
Transform* Transform::Find(const std::string& path) const {
  const Transform* cur = this;
  std::size_t start = 0;
  while (cur && start <= path.size()) {
    std::size_t slash = path.find('/', start);
    // A view, not a copy: touch controls look their buttons up by name every frame.
    std::string_view part =
        std::string_view(path).substr(start, slash == std::string::npos ? std::string::npos : slash - start);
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
  for (Transform* t = parent_; t; t = t->parent_) v += t->version_;
  return v;
}

}  // namespace fl

namespace fl {

// --- Where the object is drawn ---------------------------------------------------------------

void Transform::SetDrawnPose(const Vector3& position, const Quaternion& rotation) {
  const WorldPose& w = World();
  drawn_.frame = Object().Rt().FrameCount();
  drawn_.from = w.position;
  drawn_.to = position;
  // The turn that takes the real rotation to the drawn one. Being relative, it can also be applied
  // to children and to points placed from this object.
  drawn_.turn = rotation.Normalized() * w.rotation.Inverse();
}

void Transform::DrawWith(const Transform* leader) {
  drawnWith_ = leader == this ? nullptr : const_cast<Transform*>(leader);
}

const Transform::DrawnShift* Transform::HeldShift(long long frame) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t->drawn_.frame == frame) return &t->drawn_;
  return nullptr;
}

// A shift held by the object or its nearest parent wins over a leader's. The result may point at
// led, so the caller must keep led alive while using it.
const Transform::DrawnShift* Transform::Shift(DrawnShift& led) const {
  const long long frame = Object().Rt().FrameCount();
  if (const DrawnShift* s = HeldShift(frame)) return s;
  for (const Transform* t = this; t; t = t->parent_) {
    const Transform* leader = t->drawnWith_.Get();
    if (!leader) continue;
    const DrawnShift* s = leader->HeldShift(frame);
    // The nearest leader settles it: when it has no shift this frame, leaders set further up are
    // not tried.
    if (!s) return nullptr;
    // The leader's shift without its turn: what it moves its own position by.
    const Vector3 at = leader->Position();
    led.frame = frame;
    led.from = {};
    // With from at zero, Apply adds only this offset. A leader at x = 10 drawn at 9.6 moves its
    // follower by -0.4.
    led.to = s->Apply(at) - at;
    led.turn = Quaternion{};
    return &led;
  }
  return nullptr;
}

Vector3 Transform::DrawnPosition() const { return DrawnPoint(Position()); }

Quaternion Transform::DrawnRotation() const {
  DrawnShift led;
  const DrawnShift* s = Shift(led);
  return s ? (s->turn * Rotation()).Normalized() : Rotation();
}

Vector3 Transform::DrawnPoint(const Vector3& world) const {
  DrawnShift led;
  const DrawnShift* s = Shift(led);
  return s ? s->Apply(world) : world;
}

long long Transform::DrawnStamp() const {
  DrawnShift led;
  const DrawnShift* s = Shift(led);
  return s ? s->frame : 0;
}

}  // namespace fl
