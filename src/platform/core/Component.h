#pragma once
// A component sits on a scene object. The engine calls its hooks only while it is enabled and
// its object is active in the hierarchy; Awake runs once, the first time that is true.

#include <string>

#include "platform/core/ClassInfo.h"
#include "platform/core/Ref.h"

namespace fl {

class SceneObject;
class Transform;
class Runtime;

class Component : public Tracked {
 public:
  ~Component() override = default;

  virtual const ClassInfo& Class() const = 0;

  SceneObject& Object() const { return *object_; }
  Transform& GetTransform() const;
  Runtime& Rt() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled and the object active in the hierarchy: the hooks run.
  bool IsActiveAndEnabled() const;
  bool IsBeingDestroyed() const { return destroyPending_; }

  template <class T>
  T* GetComponent() const;

  // Hooks every component has. Engine-side components (bodies, colliders, renderers) use these
  // to join and leave their module's world.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  static void Describe(ClassBuilder<Component>&) {}
  static constexpr const char* kTypeName = "Component";

 private:
  friend class Runtime;
  friend class SceneObject;
  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;  // OnEnable has run without a matching OnDisable
  bool destroyPending_ = false;
};

}  // namespace fl
