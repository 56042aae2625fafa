#pragma once
// Where the player's input goes before the game sees it. Each frame it polls the window system's
// events: the window's own (quit, close, focus, hidden or minimised: the game clock stops while
// the window cannot be seen or has no focus) and the input, which the feed turns into the game's
// keys, mouse, touches and controller. Presses go to the overlays first, then to the UI widgets
// (the display lists say what lies where); a modal overlay takes Escape; the keyboard's arrows,
// Tab, Enter and Space and a game controller move and press the menus' focus while menus with
// buttons are showing (never while riding). What is left is queued for the game. The input timeline's key,
// mouse, touch and press events take the same way.
//
// Keys the app keeps for itself (the debug overlay, a screenshot, full screen) are bindings the
// app adds; the game still sees those keys.
//
// A capture (the controls page waiting for the player's new key) takes the next key or
// controller button to go down, ahead of the menus and the game.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineModule.h"
#include "platform/input/Input.h"

namespace fl {

class Runtime;
class DisplayLists;
class InputTimeline;
class MenuFocus;
class PointerRouter;
class SdlInputFeed;

struct InputRouterSettings {
  // No devices are opened and the window never pauses the game: input comes from the timeline.
  bool headless = false;
};

class InputRouter final : public EngineModule {
 public:
  // The window system must be up (the display opens it first); without it nothing is polled.
  InputRouter(Runtime& rt, DisplayLists& lists, InputRouterSettings settings);
  ~InputRouter() override;
  InputRouter(const InputRouter&) = delete;
  InputRouter& operator=(const InputRouter&) = delete;

  void BeginFrame(Runtime& rt) override;

  // Calls action when the key goes down, before the key goes on to the game. A window-only
  // binding answers the window system's key alone, not the timeline's. One binding a key (and
  // source): binding it again replaces it, an empty action removes it.
  void BindKey(KeyCode key, std::function<void()> action, bool windowOnly = false);

  // A game controller in the menus: the d-pad or stick moves a focus between the buttons on
  // screen, A presses the focused one and B works as Escape. menusUp tells whether menus are
  // what the player is looking at (not riding); without it they always are.
  void SetMenusUp(std::function<bool()> menusUp);
  bool MenusUp() const;
  // A push of the d-pad or stick (dx, dy of -1, 0 or 1; dy up); true when the menus took it.
  bool ControllerNavigate(int dx, int dy);
  // A controller button as its joystick number; true when the menus took it.
  bool ControllerButton(int button, bool down);
  MenuFocus& Focus() { return *focus_; }
  // A key for the menus: the arrows move the focus, Tab (Shift+Tab back) walks it, Enter
  // presses the focused button (the first Enter only shows the focus) and so does Space once a
  // focus shows. True when the menus took the key; they take its release too.
  bool MenuKey(KeyCode key, bool down);

  // What went down while a capture waited: a key, or a controller button as its joystick number.
  struct Captured {
    KeyCode key = KeyCode::None;
    int button = -1;
  };
  // The next key or controller button to go down goes to take and nowhere else (the app's own
  // keys still do their job first); its release goes nowhere either. take answers true when it
  // is done, false to wait for another press. A new capture replaces the one waiting.
  void CaptureNext(std::function<bool(const Captured&)> take);
  void CancelCapture() { capture_ = nullptr; }
  bool Capturing() const { return static_cast<bool>(capture_); }

  // Adds the timeline's "press" event, and sends its mouse, touch and key events through the
  // same routing as the window's (overlays and widgets see them); its joystick buttons reach a
  // waiting capture.
  void AddTimelineHandlers(InputTimeline& timeline);

  // Input from any source, routed to overlays and widgets and then queued for the game.
  // Positions in pixels from the lower-left corner.
  void FeedMouseMove(Vector2 position);
  void FeedMouseButton(int button, bool down);
  void FeedTouch(int fingerId, TouchPhase phase, Vector2 position);
  void FeedKey(KeyCode key, bool down);
  // A key from the window system: its window-only bindings first, then as FeedKey.
  void FeedWindowKey(KeyCode key, bool down);
  // Presses the texture widget on the object at a path; false (and a warning) when it cannot.
  bool PressObject(const std::string& path);

  // The size of the screen the pointer moves on, in pixels.
  int ScreenWidth() const;
  int ScreenHeight() const;
  PointerRouter& Pointer() { return *pointer_; }

 private:
  struct Binding {
    KeyCode key;
    std::function<void()> action;
    bool windowOnly;
  };
  void RunBindings(KeyCode key, bool windowOnly);
  void Capture(const Captured& what);
  void HandleWindowEvent(const void* event);
  void UpdatePause();

  Runtime& rt_;
  InputRouterSettings settings_;
  bool active_ = false;  // the window system was up
  bool closing_ = false;
  std::unique_ptr<PointerRouter> pointer_;
  std::shared_ptr<MenuFocus> focus_;
  std::unique_ptr<SdlInputFeed> feed_;
  std::vector<Binding> bindings_;
  std::function<bool(const Captured&)> capture_;
  int captureCount_ = 0;  // which capture is waiting, so a take that starts another keeps it
  Vector2 mouse_;
  std::vector<int> swallowedFingers_;
  bool mouseSwallowed_[Input::kMouseButtons] = {};
  bool escapeSwallowed_ = false;
  bool escapeFromController_ = false;
  std::vector<KeyCode> menuKeysHeld_;  // went down into the menus: their release goes there too
  bool shiftHeld_[2] = {};
  bool hidden_ = false, minimised_ = false, focused_ = true;
};

// Adds the input router to a runtime (once, after the display) and returns it.
InputRouter& AddInputRouter(Runtime& rt, DisplayLists& lists, InputRouterSettings settings);

}  // namespace fl
