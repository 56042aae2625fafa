#pragma once
// Where a press on the screen goes. Overlays (in the display lists) come first, the top-most first: a modal
// overlay (a full-screen advertisement) takes every press and the Escape key, another overlay takes the
// presses it answers true to. What is left may press a texture widget: the top-most widget under
// the pointer when it goes down is pressed when the same pointer comes up over it again. The
// game still sees presses that went to widgets, but not those an overlay took.

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace fl {

class Runtime;
class Overlay;
class DisplayLists;
class UITexture;

class PointerRouter {
 public:
  static constexpr int kMouse = -1;  // pointer id of the mouse; touches use their finger id

  PointerRouter(Runtime& rt, const DisplayLists& lists) : rt_(rt), lists_(lists) {}

  void SetScreenHeight(int height) { screenHeight_ = height; }
  Overlay* TopModal() const;

  // Positions in pixels from the lower-left corner. Down returns true when an overlay took the
  // press; Up returns true when the press of that pointer had been taken (so the game must not
  // see its release either).
  bool Down(int pointer, Vector2 position);
  bool Up(int pointer, Vector2 position);
  void Cancel(int pointer);
  // True when a modal overlay took the key (then the game must not see it).
  bool Escape();

  // Presses the texture widget on the object at that path as the player would; false with the
  // reason when the object is missing, inactive, has no widget taking presses, or a modal overlay
  // took the press instead.
  bool PressObject(const std::string& path, std::string& why);

 private:
  struct Held {
    int pointer;
    bool taken;  // by an overlay
    Ref<UITexture> widget;
  };
  bool OfferToOverlays(Vector2 position);
  Held* Find(int pointer);

  Runtime& rt_;
  const DisplayLists& lists_;
  std::vector<Held> held_;
  int screenHeight_ = 720;
};

}  // namespace fl
