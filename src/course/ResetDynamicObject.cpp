#include "course/ResetDynamicObject.h"

#include "platform/core/Runtime.h"
#include "platform/physics/RigidBody.h"

void ResetDynamicObject::Describe(fl::ClassBuilder<ResetDynamicObject>& c) {
  c.Field("_ResetTimer", &ResetDynamicObject::_ResetTimer);
}

void ResetDynamicObject::Awake() {
  _OriginalPosition = GetTransform().Position();
  _OriginalRotation = GetTransform().Rotation();
  _ResetTimerValue = _ResetTimer;
}

void ResetDynamicObject::Update() {
  _ResetTimerValue -= Rt().DeltaTime();
  if (_ResetTimerValue > 0) return;
  if (auto* body = Object().GetComponent<fl::RigidBody>()) {
    body->SetVelocity({});
    body->SetAngularVelocity({});
  }
  // A prop that started exactly at the origin is only stopped: the origin doubles as "no
  // recorded place" for level files that build props at run time.
  if (!(_OriginalPosition == fl::Vector3::Zero()))
    GetTransform().SetPositionAndRotation(_OriginalPosition, _OriginalRotation);
  _ResetTimerValue = _ResetTimer;
}
