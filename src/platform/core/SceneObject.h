#pragma once
// A named object of the running scene: tag, layer, active flag, a transform and components.
// Objects are made and destroyed through the Runtime; destruction happens at the end of the frame.

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace fl {

// dynamic_cast<T*> of a component, remembering per concrete class whether it is a T at all.
// Components are looked up by type every frame (the bike, the course's hints and movers), and a
// dynamic_cast that fails walks the class tree comparing type names; the remembered "no" skips
// that. The key is the object's own type_info, so a subclass never shares its base's answer.
template <class T>
T* ComponentCast(Component* c) {
  if constexpr (std::is_same_v<T, Component>) {
    return c;
  } else {
    thread_local std::unordered_map<const std::type_info*, bool> isA;
    const std::type_info* type = &typeid(*c);
    auto it = isA.find(type);
    if (it == isA.end()) it = isA.emplace(type, dynamic_cast<T*>(c) != nullptr).first;
    return it->second ? dynamic_cast<T*>(c) : nullptr;
  }
}

class Transform;
class Runtime;

class SceneObject final : public Tracked {
 public:
  SceneObject(Runtime& runtime, std::string name);
  ~SceneObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  // Tells the runtime too (Runtime::LayerChanges).
  void SetLayer(int layer);

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& GetTransform() const { return *transform_; }
  Runtime& Rt() const { return *runtime_; }

  // Full path from the root, names joined with "/".
  std::string Path() const;
  bool IsBeingDestroyed() const { return destroyPending_; }
  bool KeptAcrossLoads() const { return keepAcrossLoads_; }
  // Fully made (fields set, references resolved) and brought to life by the runtime.
  bool Born() const { return born_; }

  template <class T>
  T* AddComponent() {
    auto c = std::make_unique<T>();
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  Component* AddComponent(std::unique_ptr<Component> c) { return Attach(std::move(c)); }

  // The first component of type T (or a class derived from it); typeName narrows it by class name.
  template <class T>
  T* FindComponent(const std::string& typeName = {}) const {
    for (const auto& c : components_) {
      if (c->IsBeingDestroyed()) continue;
      if (!typeName.empty() && c->Class().name != typeName) continue;
      if (auto* t = ComponentCast<T>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  T* GetComponent() const {
    return FindComponent<T>();
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get()); t && !c->IsBeingDestroyed()) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren() const;
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

 private:
  friend class Runtime;
  Component* Attach(std::unique_ptr<Component> c);
  void RefreshActive(bool parentActive);

  Runtime* runtime_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // true once the runtime has brought the object to life
  bool born_ = false;               // created completely (fields set, references resolved)
  bool destroyPending_ = false;
  bool keepAcrossLoads_ = false;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
inline T* Component::GetComponent() const {
  return object_->FindComponent<T>();
}

}  // namespace fl
