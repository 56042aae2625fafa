#pragma once
// The full-screen background of the older in-game menu: it fits itself to the screen, acts as
// one large button to the level select while the pointer is over its collider, and quits the
// game on the escape (back) key.

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"
#include "screens/ScreenPointer.h"

class menu_bg_resize : public fl::Behaviour {
  FL_COMPONENT(menu_bg_resize)

 public:
  static void Describe(fl::ClassBuilder<menu_bg_resize>& c);

  bool buttonActive = false;  // the pointer is over the collider

  void Start() override;
  void Update() override;
  void OnPointerEnter() override { buttonActive = true; }
  void OnPointerExit() override { buttonActive = false; }

 private:
  ScreenPointer pointer_;
};
