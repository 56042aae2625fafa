#pragma once
// Switches a target object on and off on a timer: after `delay` seconds, then every `period`
// seconds when that is above 0. Level designers use it for blinking signs and timed gates.

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"

class TimedSwitch : public fl::Behaviour {
  FL_COMPONENT(TimedSwitch)

 public:
  static void Describe(fl::ClassBuilder<TimedSwitch>& c);

  fl::Ref<fl::SceneObject> target;
  float delay = 1;
  float period = 0;
  bool logChanges = false;

  void Start() override;
  void Toggle();

  int toggles = 0;
};
