#pragma once
// A menu button that opens another scene of the build list by its index (the main menu's way
// into the classic screens).

#include "platform/Behaviour.h"
#include "platform/ClassBuilder.h"

class SceneButton : public fl::Behaviour {
  FL_COMPONENT(SceneButton)

 public:
  static void Describe(fl::ClassBuilder<SceneButton>& c);

  int sceneIndex = 0;

  void LoadScene();
};
