#pragma once
// A loose prop of a level (a crate, a barrel): every few seconds it is stopped and put back
// where it started, so a course knocked about by one run is whole again for the next try.

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"
#include "platform/core/Math.h"

class ResetDynamicObject : public fl::Behaviour {
  FL_COMPONENT(ResetDynamicObject)

 public:
  static void Describe(fl::ClassBuilder<ResetDynamicObject>& c);

  float _ResetTimer = 5;

  void Awake() override;
  void Update() override;

  float TimeToReset() const { return _ResetTimerValue; }

 private:
  fl::Vector3 _OriginalPosition;
  fl::Quaternion _OriginalRotation;
  float _ResetTimerValue = 0;
};
