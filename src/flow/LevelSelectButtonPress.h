#pragma once
// The buttons inside a level: back to the level select, and restart.

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"

class LevelSelectButtonPress : public fl::Behaviour {
  FL_COMPONENT(LevelSelectButtonPress)

 public:
  static void Describe(fl::ClassBuilder<LevelSelectButtonPress>& c);

  void ButtonPress();
  void RestartPress();
};
