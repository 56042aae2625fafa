/*
 * Links a component to its object's transform and runtime, and activates or deactivates it when
 * its enabled flag changes.
 */
#include "platform/Component.h"

#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"

namespace fl {

Transform& Component::GetTransform() const { return object_->GetTransform(); }
Runtime& Component::Rt() const { return object_->Rt(); }

bool Component::IsActiveAndEnabled() const { return enabled_ && object_ && object_->ActiveInHierarchy(); }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Here only the flag changes: an unborn, inactive or dying component gets no activation calls.
  if (!object_ || !object_->Born() || !object_->ActiveInHierarchy() || destroyPending_) return;
  if (on)
    object_->Rt().Activate(*this);
  else
    object_->Rt().Deactivate(*this);
}

}  // namespace fl
