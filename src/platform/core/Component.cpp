/*
 * Reaches the transform and runtime through the owning object, and turns changes of the enabled
 * flag into Activate or Deactivate calls.
 */
#include "platform/core/Component.h"

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace fl {

Transform& Component::GetTransform() const { return object_->GetTransform(); }
Runtime& Component::Rt() const { return object_->Rt(); }

bool Component::IsActiveAndEnabled() const { return enabled_ && object_ && object_->ActiveInHierarchy(); }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // The flag is already stored, so only the runtime call is skipped.
  if (!object_ || !object_->Born() || !object_->ActiveInHierarchy() || destroyPending_) return;
  if (on)
    object_->Rt().Activate(*this);
  else
    object_->Rt().Deactivate(*this);
}

}  // namespace fl
