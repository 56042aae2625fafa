#pragma once
// A menu button that opens another scene of the build list by its index (the main menu's way
// into the classic screens).

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"

class SceneButton : public fl::Behaviour {
  FL_COMPONENT(SceneButton)

 public:
  static void Describe(fl::ClassBuilder<SceneButton>& c);

  int sceneIndex = 0;

  void LoadScene();
};
