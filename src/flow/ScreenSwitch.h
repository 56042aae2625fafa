#pragma once
// A menu button's plain move from one screen to another (the level select's back button to the
// main menu): shows one object and hides another.

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"

class ScreenSwitch : public fl::Behaviour {
  FL_COMPONENT(ScreenSwitch)

 public:
  static void Describe(fl::ClassBuilder<ScreenSwitch>& c);

  fl::Ref<fl::SceneObject> show;
  fl::Ref<fl::SceneObject> hide;

  void Switch();
};
