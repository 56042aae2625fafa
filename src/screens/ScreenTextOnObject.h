#pragma once
// Keeps the screen text of its object over the object's place in the world as the main camera
// sees it: the numbers on the level-select buttons, which are objects of the world.

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"

class ScreenTextOnObject : public fl::Behaviour {
  FL_COMPONENT(ScreenTextOnObject)

 public:
  static void Describe(fl::ClassBuilder<ScreenTextOnObject>& c);

  void Start() override { Place(); }
  void LateUpdate() override { Place(); }

 private:
  void Place();
};
