/*
 * Decides who gets each piece of input, and queues for the game what nobody else takes. BeginFrame
 * polls SDL, keeps the window's own events here and passes the others to the feed; the timeline's
 * handlers enter through the same Feed methods or, for the joystick, mostly go straight to the
 * game's queue. A key meets the bindings first, then a waiting capture, the menus, the pointer's
 * overlays and at last the game. Whoever took a press is remembered, so that its release does not
 * reach the game alone, even if the menu or overlay has closed in between.
 */
#include "platform/input/InputRouter.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/input/InputTimeline.h"
#include "platform/input/PointerRouter.h"
#include "platform/input/SdlInputFeed.h"
#include "platform/render/DisplayLists.h"
#include "platform/render/Screen.h"
#include "platform/ui/MenuFocus.h"

namespace fl {

InputRouter::InputRouter(Runtime& rt, DisplayLists& lists, InputRouterSettings settings)
    : rt_(rt),
      settings_(settings),
      pointer_(std::make_unique<PointerRouter>(rt, lists)),
      focus_(std::make_shared<MenuFocus>(lists)) {
  lists.SetMenuFocus(focus_);
  pointer_->SetScreenHeight(ScreenHeight());
  // The window system's events come with the window: the display brought it up (offscreen in
  // headless runs, for the event queue alone).
  active_ = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  // Without the window system there is no feed and nothing to poll, but the Feed methods and the
  // timeline's handlers still work, since they do not depend on it.
  if (!active_) return;
  if (!settings_.headless) {
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_InitSubSystem(SDL_INIT_SENSOR);
  }
  feed_ = std::make_unique<SdlInputFeed>(*this, rt.GetInput(), !settings_.headless);
}

InputRouter::~InputRouter() {
  // The display (and its lists) may already be gone: the controller's buttons are let go
  // without routing them anywhere.
  closing_ = true;
  // The feed goes before the subsystems it was created after, and closing_ must already be set,
  // because the feed may call back into ControllerButton while it is destroyed.
  feed_.reset();
  if (active_ && !settings_.headless) {
    // Same condition as in the constructor: SDL counts the starts of a subsystem, so each one
    // needs its own quit.
    SDL_QuitSubSystem(SDL_INIT_SENSOR);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
}

InputRouter& AddInputRouter(Runtime& rt, DisplayLists& lists, InputRouterSettings settings) {
  // A second call returns the router already there, and its lists and settings arguments are
  // ignored.
  if (InputRouter* r = rt.Module<InputRouter>()) return *r;
  return *rt.AddModule(std::make_unique<InputRouter>(rt, lists, settings));
}

int InputRouter::ScreenWidth() const { return Screen::Width(rt_); }
int InputRouter::ScreenHeight() const { return Screen::Height(rt_); }

// A binding is identified by key and windowOnly together, so one key can have one of each kind. A
// press from the window then runs both, the window-only one first.
void InputRouter::BindKey(KeyCode key, std::function<void()> action, bool windowOnly) {
  if (key == KeyCode::None) return;
  // One binding a key: binding it again replaces it (and an empty action removes it).
  std::erase_if(bindings_, [&](const Binding& b) { return b.key == key && b.windowOnly == windowOnly; });
  if (action) bindings_.push_back({key, std::move(action), windowOnly});
}

void InputRouter::RunBindings(KeyCode key, bool windowOnly) {
  for (const Binding& b : bindings_) {
    if (b.key != key || b.windowOnly != windowOnly) continue;
    // The action may bind keys itself: it runs from its own copy.
    std::function<void()> action = b.action;
    action();
    // BindKey leaves at most one match, so there is no more to find. Returning is also required:
    // the action may have changed bindings_, which would invalidate this loop's iterator.
    return;
  }
}

void InputRouter::CaptureNext(std::function<bool(const Captured&)> take) {
  capture_ = std::move(take);
  // Counts every new capture, so that Capture can tell whether take started another one while it
  // ran.
  ++captureCount_;
}

void InputRouter::Capture(const Captured& what) {
  // take runs from its own copy: it may start another capture or cancel this one.
  std::function<bool(const Captured&)> take = capture_;
  const int count = captureCount_;
  // If take began with count 4 and called CaptureNext, the count is now 5 and the new capture
  // stays. It is cleared only when take is done and no other replaced it.
  if (take(what) && count == captureCount_) capture_ = nullptr;
}

// --- Pointer, touch and keys ------------------------------------------------------------------

void InputRouter::FeedMouseMove(Vector2 position) {
  // Button events carry no position, so presses use the last one fed here: a move has to come
  // before the click it belongs to.
  mouse_ = position;
  rt_.GetInput().QueueMouseMove(position);
}

void InputRouter::FeedMouseButton(int button, bool down) {
  if (button < 0 || button >= Input::kMouseButtons) return;
  bool swallow;
  // The pointer hears both halves of a left click and decides on each. The other buttons are held
  // back only when pressed under a modal overlay, and their release follows what happened to the
  // press, even if the overlay has closed since.
  if (button == 0) {
    swallow =
        down ? pointer_->Down(PointerRouter::kMouse, mouse_) : pointer_->Up(PointerRouter::kMouse, mouse_);
  } else {
    swallow = down ? pointer_->TopModal() != nullptr : mouseSwallowed_[button];
  }
  mouseSwallowed_[button] = down && swallow;
  if (!swallow) rt_.GetInput().QueueMouseButton(button, down);
}

void InputRouter::FeedTouch(int fingerId, TouchPhase phase, Vector2 position) {
  auto swallowed = std::find(swallowedFingers_.begin(), swallowedFingers_.end(), fingerId);
  bool wasSwallowed = swallowed != swallowedFingers_.end();
  switch (phase) {
    case TouchPhase::Began:
      // A finger id can be used again, so an entry left over from an earlier touch must not decide
      // the fate of the new one.
      if (wasSwallowed) swallowedFingers_.erase(swallowed);
      if (pointer_->Down(fingerId, position)) {
        swallowedFingers_.push_back(fingerId);
        return;
      }
      break;
    case TouchPhase::Ended:
      // The pointer is told of the release in either case; only the game is spared it when the
      // touch's start was swallowed.
      pointer_->Up(fingerId, position);
      if (wasSwallowed) {
        swallowedFingers_.erase(swallowed);
        return;
      }
      break;
    case TouchPhase::Canceled:
      pointer_->Cancel(fingerId);
      if (wasSwallowed) {
        swallowedFingers_.erase(swallowed);
        return;
      }
      break;
    default:
      // The game did not see this finger go down. A Moved passed on now would make Input start a
      // touch for it.
      if (wasSwallowed) return;
      break;
  }
  rt_.GetInput().QueueTouch(fingerId, phase, position);
}

void InputRouter::FeedWindowKey(KeyCode key, bool down) {
  // The timeline calls FeedKey directly, which is why window-only bindings do not answer it.
  if (down) RunBindings(key, true);
  FeedKey(key, down);
}

void InputRouter::FeedKey(KeyCode key, bool down) {
  if (down) RunBindings(key, false);
  // Noted before anything can take the key, so Shift+Tab works whoever gets the Shift. Index 0 is
  // the left key, 1 the right.
  if (key == KeyCode::LeftShift || key == KeyCode::RightShift) shiftHeld_[key == KeyCode::RightShift] = down;
  if (down && capture_ && key != KeyCode::None) {
    // Its release goes where the menus' keys' releases go: nowhere.
    menuKeysHeld_.push_back(key);
    Capture({key, -1});
    return;
  }
  if (MenuKey(key, down)) return;
  if (key == KeyCode::Escape) {
    if (down && pointer_->Escape()) {
      escapeSwallowed_ = true;
      return;
    }
    // The release is held back only if the overlay took the press; otherwise the game would get an
    // up without its down.
    if (!down && escapeSwallowed_) {
      escapeSwallowed_ = false;
      return;
    }
  }
  rt_.GetInput().QueueKey(key, down);
}

bool InputRouter::PressObject(const std::string& path) {
  std::string why;
  if (pointer_->PressObject(path, why)) return true;
  rt_.Log().Warning("press: " + why);
  return false;
}

// --- The menus with the keyboard and a game controller -----------------------------------------

bool InputRouter::MenuKey(KeyCode key, bool down) {
  // A release belongs to the menus only if they, or a capture, took the press. This is checked
  // before asking whether menus are showing, because the press itself may have closed them.
  if (!down) {
    auto held = std::find(menuKeysHeld_.begin(), menuKeysHeld_.end(), key);
    if (held == menuKeysHeld_.end()) return false;
    menuKeysHeld_.erase(held);
    return true;
  }
  const bool arrow = key == KeyCode::UpArrow || key == KeyCode::DownArrow || key == KeyCode::LeftArrow ||
                     key == KeyCode::RightArrow;
  const bool press = key == KeyCode::Return || key == KeyCode::Space;
  if (!arrow && !press && key != KeyCode::Tab) return false;
  if (closing_ || !MenusUp() || pointer_->TopModal()) return false;
  // A screen without buttons (a level under way, a loading screen) leaves the keys to the game,
  // and so does Space until a focus shows: it also leaves a finished level.
  if (focus_->Candidates().empty()) return false;
  if (key == KeyCode::Space && !focus_->Focused()) return false;
  switch (key) {
    case KeyCode::UpArrow:
      focus_->Move(0, 1);
      break;
    case KeyCode::DownArrow:
      focus_->Move(0, -1);
      break;
    case KeyCode::LeftArrow:
      focus_->Move(-1, 0);
      break;
    case KeyCode::RightArrow:
      focus_->Move(1, 0);
      break;
    case KeyCode::Tab:
      focus_->Step(shiftHeld_[0] || shiftHeld_[1] ? -1 : 1);
      break;
    default:
      // Press fails when nothing is focused yet; Move(0, 0) then shows the focus without going
      // anywhere.
      if (!focus_->Press()) focus_->Move(0, 0);
      break;
  }
  menuKeysHeld_.push_back(key);
  return true;
}

void InputRouter::SetMenusUp(std::function<bool()> menusUp) { focus_->SetMenusUp(std::move(menusUp)); }
bool InputRouter::MenusUp() const { return focus_->MenusUp(); }

bool InputRouter::ControllerNavigate(int dx, int dy) {
  // Unlike MenuKey, this does not ask for candidates: while menus are up the push is taken even if
  // there is no button to move to.
  if (closing_ || !MenusUp() || pointer_->TopModal()) return false;
  focus_->Move(dx, dy);
  return true;
}

bool InputRouter::ControllerButton(int button, bool down) {
  if (closing_) return false;
  // Comes before the A and B handling, so those two buttons can be captured as well.
  if (down && capture_ && button >= 0 && button < Input::kJoystickButtons) {
    Capture({KeyCode::None, button});
    return true;
  }
  if (button == 1) {
    // B leaves like Escape in menus (and closes a full-screen advertisement); on the bike it
    // stays the brake.
    if (down && !MenusUp() && !pointer_->TopModal()) return false;
    // A release counts as Escape only if its press did. If B closes the menu, its release still
    // sends the Escape up, and Escape does not stay held.
    if (!down && !escapeFromController_) return false;
    escapeFromController_ = down;
    FeedKey(KeyCode::Escape, down);
    return true;
  }
  if (button == 0) {
    if (!MenusUp() || pointer_->TopModal()) return false;
    // The first A with nothing focused only shows the focus.
    if (down && !focus_->Press()) focus_->Move(0, 0);
    return true;
  }
  return false;
}

// --- The timeline ---------------------------------------------------------------------------------

void InputRouter::AddTimelineHandlers(InputTimeline& timeline) {
  timeline.AddHandler("press", [this](Runtime& rt, const Json& e) {
    if (!e["press"].is_string()) {
      rt.Log().Warning("timeline: a press names the widget's object path");
      return;
    }
    PressObject(e["press"].get<std::string>());
  });
  timeline.AddHandler("key", [this](Runtime&, const Json& e) {
    // An unknown name becomes None, which has no effect: BindKey refuses it, a capture and the
    // menus pass it by, and QueueKey drops it.
    FeedKey(KeyFromName(e["key"].get<std::string>()), e.value("down", true));
  });
  timeline.AddHandler("joystick", [this](Runtime& rt, const Json& e) {
    const Json& j = e["joystick"];
    if (j.contains("button")) {
      const int button = j["button"].get<int>();
      const bool down = j.value("down", true);
      // The router sees the button only while a capture waits. Otherwise it goes straight to the
      // game's queue without moving or pressing anything in the menus.
      if (!(down && capture_ && ControllerButton(button, true)))
        rt.GetInput().QueueJoystickButton(button, down);
    }
    if (j.contains("axes") && j["axes"].is_array() && j["axes"].size() == 2)
      rt.GetInput().SetJoystickAxes(j["axes"][0].get<float>(), j["axes"][1].get<float>());
  });
  timeline.AddHandler("mouse", [this](Runtime&, const Json& e) {
    const Json& m = e["mouse"];
    // The move comes first, so an event with both a position and a button clicks at its own
    // position.
    if (m.contains("x") && m.contains("y")) FeedMouseMove({m["x"].get<float>(), m["y"].get<float>()});
    if (m.contains("button")) FeedMouseButton(m["button"].get<int>(), m.value("down", true));
  });
  timeline.AddHandler("touch", [this](Runtime&, const Json& e) {
    const Json& t = e["touch"];
    TouchPhase phase = TouchPhase::Began;
    // An unknown phase name leaves phase untouched, so the touch counts as Began.
    TouchPhaseFromName(t.value("phase", std::string("began")), phase);
    FeedTouch(t.value("id", 0), phase, {t.value("x", 0.0f), t.value("y", 0.0f)});
  });
}

// --- The window system's events -------------------------------------------------------------------

void InputRouter::BeginFrame(Runtime&) {
  pointer_->SetScreenHeight(ScreenHeight());
  if (!active_) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) {
      rt_.Quit();
    } else if (e.type == SDL_WINDOWEVENT) {
      HandleWindowEvent(&e);
    } else if (feed_) {
      feed_->Handle(e);
    }
  }
  if (feed_) feed_->AfterEvents();
  // Set again because the events just handled may have changed the screen's size.
  pointer_->SetScreenHeight(ScreenHeight());
}

void InputRouter::HandleWindowEvent(const void* event) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(event);
  switch (e.window.event) {
    case SDL_WINDOWEVENT_HIDDEN:
      hidden_ = true;
      break;
    case SDL_WINDOWEVENT_SHOWN:
      hidden_ = false;
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      minimised_ = true;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      minimised_ = false;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      focused_ = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      focused_ = false;
      // Keys let go while another window has focus would otherwise stay held.
      rt_.GetInput().ReleaseAll();
      // Their releases may never arrive. A stale entry would later swallow the release of a press
      // that went to the game, leaving that key held there.
      menuKeysHeld_.clear();
      break;
    case SDL_WINDOWEVENT_CLOSE:
      rt_.Quit();
      break;
    default:
      break;
  }
  UpdatePause();
}

void InputRouter::UpdatePause() {
  // A headless window is never shown and has no focus; its clock runs regardless.
  if (settings_.headless) return;
  // The three states are kept apart because they end separately: a window restored from minimised
  // but still without focus stays paused.
  rt_.SetPaused("window", hidden_ || minimised_ || !focused_);
}

}  // namespace fl
