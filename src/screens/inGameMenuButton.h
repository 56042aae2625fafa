#pragma once
// One button of the older in-game menu: while the pointer is over its collider, "Fire1"
// restarts the level, returns to the level select or goes on to the next level, by its flags.

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"
#include "screens/ScreenPointer.h"

class inGameMenuButton : public fl::Behaviour {
  FL_COMPONENT(inGameMenuButton)

 public:
  static void Describe(fl::ClassBuilder<inGameMenuButton>& c);

  bool restartButton = false;
  bool menuButton = false;
  bool nextButton = false;

  void Update() override;
  void OnPointerEnter() override;
  void OnPointerExit() override;

  bool ButtonActive() const { return buttonActive; }

 private:
  bool buttonActive = false;  // the pointer is over the collider
  ScreenPointer pointer_;
};
