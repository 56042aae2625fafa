#pragma once
// The scenery behind the main menu: one backdrop per look of the levels (a sky, a stretch of
// ground, a few props), children of this object in the order of the levels, `levelsPerLook`
// levels to each. At the start it shows the backdrop of the level the player is up to, the
// highest open one, and hides the others; so the menu stands in the desert once the desert is
// reached. Chosen once per scene load: a placed level's own sky must stay the one drawn.

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"

class MenuBackdrop : public fl::Behaviour {
  FL_COMPONENT(MenuBackdrop)

 public:
  static void Describe(fl::ClassBuilder<MenuBackdrop>& c);

  int levelsPerLook = 5;

  void Awake() override;
  void Update() override {}

  // Which of `looks` backdrops goes with the highest open level: the first for no progress, the
  // last for every level past the last look's.
  static int LookFor(int levelMax, int levelsPerLook, int looks);
  // The backdrop shown, counted from 0; -1 before the start or without children.
  int Shown() const { return shown_; }

 private:
  int shown_ = -1;
};
