#pragma once
// Menus with the keyboard or a game controller: the arrows, the d-pad or the stick move a focus
// between the buttons on screen (the active texture widgets that do something when pressed),
// Tab walks them in reading order, and Enter or A presses the focused one. The focus moves to
// the nearest button in the pushed direction; it is drawn as a frame while the menus are up.
// The input drives it; the display draws it.

#include <functional>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/render/Canvas.h"

namespace fl {

class DisplayLists;
class UITexture;

class MenuFocus {
 public:
  explicit MenuFocus(const DisplayLists& lists) : lists_(lists) {}

  // Buttons that can take the focus, top to bottom then left to right.
  std::vector<UITexture*> Candidates() const;
  // Moves the focus one step (dx, dy of -1, 0 or 1; dy up); the first press only shows it.
  void Move(int dx, int dy);
  // Moves the focus to the next button in reading order (delta 1) or the one before (-1),
  // round from the last to the first; the first press only shows it.
  void Step(int delta);
  // Presses the focused button; false when there is none.
  bool Press();
  UITexture* Focused() const;
  void Clear() { focused_ = {}; }
  // menusUp tells whether menus are what the player is looking at (not riding); without it they
  // always are.
  void SetMenusUp(std::function<bool()> menusUp) { menusUp_ = std::move(menusUp); }
  bool MenusUp() const { return !menusUp_ || menusUp_(); }
  // A frame around the focused button; screenHeight turns the widget's bottom-up pixels round.
  void Draw(Canvas& canvas, int screenHeight) const;

 private:
  const DisplayLists& lists_;
  Ref<UITexture> focused_;
  std::function<bool()> menusUp_;
};

}  // namespace fl
