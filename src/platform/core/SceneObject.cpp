/*
 * Keeps an object's own state and passes layer changes, activation and new components on to the
 * runtime, which does the work that reaches beyond this object.
 */
#include "platform/core/SceneObject.h"

#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"

namespace fl {

SceneObject::SceneObject(Runtime& runtime, std::string name) : runtime_(&runtime), name_(std::move(name)) {
  // Put in the list directly, not through Attach(), so the runtime gets no OnComponentAdded for
  // it.
  auto t = std::make_unique<Transform>();
  transform_ = t.get();
  t->object_ = this;
  components_.push_back(std::move(t));
}

SceneObject::~SceneObject() = default;

std::string SceneObject::Path() const {
  std::string p = name_;
  for (Transform* t = transform_->Parent(); t; t = t->Parent()) p = t->Object().Name() + "/" + p;
  return p;
}

void SceneObject::SetLayer(int layer) {
  layer_ = layer;
  ++runtime_->layerChanges_;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (!born_) return;  // the runtime settles the hierarchy flags when the tree comes to life
  Transform* parent = transform_->Parent();
  bool parentActive = parent ? parent->Object().ActiveInHierarchy() : true;
  runtime_->PropagateActive(*this, parentActive);
}

Component* SceneObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // The owner must be set before OnComponentAdded(), which is handed a component already in the
  // list.
  raw->object_ = this;
  components_.push_back(std::move(c));
  runtime_->OnComponentAdded(*raw);
  return raw;
}

}  // namespace fl
