#pragma once
// Position, rotation and scale of a scene object relative to its parent, and its ordered
// children. World values are computed through the parents on demand and kept until any
// transform of the runtime changes.

#include <cstdint>
#include <vector>

#include "platform/core/ClassBuilder.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace fl {

class Transform final : public Component {
  FL_COMPONENT(Transform)

 public:
  static void Describe(ClassBuilder<Transform>&) {}

  Vector3 LocalPosition() const { return localPosition_; }
  Quaternion LocalRotation() const { return localRotation_; }
  Vector3 LocalScale() const { return localScale_; }
  void SetLocalPosition(const Vector3& p);
  void SetLocalRotation(const Quaternion& q);
  void SetLocalScale(const Vector3& s);

  Vector3 Position() const;
  Quaternion Rotation() const;
  Vector3 LossyScale() const;
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& q);
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
  Vector3 EulerAngles() const { return Rotation().EulerAngles(); }

  Vector3 Up() const { return Rotation() * Vector3::Up(); }
  Vector3 Right() const { return Rotation() * Vector3::Right(); }
  Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;

  Transform* Parent() const { return parent_; }
  // Re-parents, keeping the world pose when keepWorld is set.
  void SetParent(Transform* parent, bool keepWorld = true);
  const std::vector<Transform*>& Children() const { return children_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  Transform* Find(const std::string& path) const;  // by child names, "/" separated
  Transform* Root();

  // Bumped on every change of this transform or of a parent, so a module can tell that a
  // designer's script moved an object (a respawn, a reset) since it last wrote it.
  std::uint64_t Version() const;

  // Where the object is drawn, which is not always where it is. Physics steps at its own rate
  // and a frame falls between two steps, so the physics gives each moving body a drawn pose
  // between its last two stepped ones, for the one frame; children are drawn carried with it,
  // and an object placed from a body each frame (the camera on the bike, the shadow under it)
  // is drawn shifted as that body is. Game logic reads Position and Rotation, never these.
  Vector3 DrawnPosition() const;
  Quaternion DrawnRotation() const;
  // A world point placed from this object (a wheel's contact, a spark) where it is drawn.
  Vector3 DrawnPoint(const Vector3& world) const;
  // The frame whose drawn pose is in effect, or 0 when the object is drawn where it is: with
  // Version, it tells when something drawn from the pose must be worked out again.
  long long DrawnStamp() const;
  // This frame's drawn pose of this object (world values); the next frame forgets it.
  void SetDrawnPose(const Vector3& position, const Quaternion& rotation);
  // Drawn shifted (not turned) as the leader is, unless a drawn pose of its own or of a
  // parent is in effect; null to stop.
  void DrawWith(const Transform* leader);

 private:
  friend class SceneObject;
  friend class Runtime;
  void Touch();
  // The world pose as last worked out through the parents, good while the runtime's
  // TransformMoves() stands where it was then.
  struct WorldPose {
    std::uint64_t at = ~std::uint64_t{0};
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
  };
  const WorldPose& World() const;
  mutable WorldPose world_;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::One();
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  std::uint64_t version_ = 0;
  // A drawn pose maps world points: drawn = to + turn * (real - from).
  struct DrawnShift {
    long long frame = -1;  // in effect during this frame only
    Vector3 from;
    Vector3 to;
    Quaternion turn;
    Vector3 Apply(const Vector3& p) const { return to + turn * (p - from); }
  };
  // The drawn pose in effect for this object, if any (through its parents, then its leader).
  const DrawnShift* Shift(DrawnShift& led) const;
  const DrawnShift* HeldShift(long long frame) const;
  DrawnShift drawn_;
  Ref<Transform> drawnWith_;
};

}  // namespace fl

namespace fl {

template <class T>
T* SceneObject::GetComponentInChildren() const {
  if (T* c = FindComponent<T>()) return c;
  for (Transform* child : GetTransform().Children())
    if (T* c = child->Object().GetComponentInChildren<T>()) return c;
  return nullptr;
}

}  // namespace fl
