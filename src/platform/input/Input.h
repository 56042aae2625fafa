#pragma once
// What the player does this frame: keys, the named axes and buttons, joystick buttons, the
// mouse, touches and the accelerometer. Devices and the input timeline queue events; the
// runtime applies them at the start of each frame, so "went down this frame" lasts one frame.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Bindings.h"
#include "platform/input/KeyCode.h"

namespace fl {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
const char* TouchPhaseName(TouchPhase phase);
bool TouchPhaseFromName(std::string_view name, TouchPhase& out);

// One thing a device (or the timeline) told the input, applied at the start of a frame.
struct InputEvent {
  enum Kind { Key, Mouse, MouseMove, TouchEv, Joy } kind;
  int code;  // the key, the button or the finger
  bool down;
  Vector2 position;
  TouchPhase phase;

  friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vector2 position;  // pixels from the lower-left corner of the screen
  Vector2 deltaPosition;
};

class Input {
 public:
  static constexpr int kMouseButtons = 3;
  static constexpr int kJoystickButtons = Bindings::kButtons;

  // --- Reading (game code) ----------------------------------------------------------------
  bool GetKey(KeyCode k) const { return held_[Index(k)]; }
  bool GetKeyDown(KeyCode k) const { return down_[Index(k)]; }
  bool GetKeyUp(KeyCode k) const { return up_[Index(k)]; }
  // "Horizontal" and "Vertical": -1, 0 or 1 from the keys bound to leaning (back is -1) and to
  // throttle and brake (brake is -1), else the d-pad and the stick. By default the arrows and WASD.
  float GetAxisRaw(std::string_view axis) const;
  // "Fire1": the left mouse button, or the keys and controller button bound to pressing (left
  // Ctrl by default).
  bool GetButton(std::string_view button) const;
  bool GetButtonDown(std::string_view button) const;
  bool GetJoystickButton(int button) const;  // joystick 1, buttons 0..19
  bool GetJoystickButtonDown(int button) const;
  // An action through the player's bindings: one of its keys or its controller button.
  bool GetAction(Action action) const;
  bool GetActionDown(Action action) const;
  // The controller button bound to the action alone (held).
  bool GetActionButton(Action action) const;
  const Bindings& GetBindings() const { return bindings_; }
  void SetBindings(const Bindings& bindings) { bindings_ = bindings; }
  Vector2 MousePosition() const { return mousePosition_; }
  bool GetMouseButton(int b) const { return b >= 0 && b < kMouseButtons && mouseHeld_[b]; }
  bool GetMouseButtonDown(int b) const { return b >= 0 && b < kMouseButtons && mouseDown_[b]; }
  bool GetMouseButtonUp(int b) const { return b >= 0 && b < kMouseButtons && mouseUp_[b]; }
  int TouchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int i) const { return touches_.at(static_cast<std::size_t>(i)); }
  const std::vector<Touch>& Touches() const { return touches_; }
  bool MultiTouchEnabled() const { return multiTouch_; }
  void SetMultiTouchEnabled(bool on) { multiTouch_ = on; }
  Vector3 Acceleration() const { return acceleration_; }
  bool TouchSupported() const { return touchSupported_; }
  void SetTouchSupported(bool on) { touchSupported_ = on; }

  // --- Feeding (devices, the timeline) ------------------------------------------------------
  void QueueKey(KeyCode k, bool down);
  void QueueMouseButton(int button, bool down);
  void QueueMouseMove(Vector2 position);
  void QueueTouch(int fingerId, TouchPhase phase, Vector2 position);
  void QueueJoystickButton(int button, bool down);
  void SetJoystickAxes(float horizontal, float vertical) {
    stickX_ = horizontal;
    stickY_ = vertical;
  }
  // The accelerometer as the device reports it, times the player's tilt sensitivity.
  void SetAcceleration(Vector3 a) { acceleration_ = a * tiltScale_; }
  // The player's tilt sensitivity: 1 leaves the device's reading unchanged.
  void SetTiltScale(float scale) { tiltScale_ = scale; }
  float TiltScale() const { return tiltScale_; }
  // Lets go of everything (focus lost): queued as ups so game code sees them.
  void ReleaseAll();

  // Applies the queued events: called by the runtime at the start of each frame.
  void BeginFrame();

  // --- Recording and replaying rides --------------------------------------------------------
  // The events the frame began with, in the order they were applied.
  const std::vector<InputEvent>& AppliedEvents() const { return applied_; }
  Vector2 StickAxes() const { return {stickX_, stickY_}; }
  // While a feed is set, it is handed what the devices queued at the start of each frame and
  // gives the frame's events instead (a replay); null gives the devices back.
  using FrameFeed = std::function<void(std::vector<InputEvent>& events)>;
  void SetFrameFeed(FrameFeed feed) { feed_ = std::move(feed); }
  bool Fed() const { return static_cast<bool>(feed_); }
  // The accelerometer reading as the game reads it, tilt sensitivity included (a replay sets
  // what was recorded).
  void SetScaledAcceleration(Vector3 a) { acceleration_ = a; }
  // Keys and controller buttons held before the first frame, without their going down in it.
  void HoldWithoutPress(const std::vector<KeyCode>& keys, const std::vector<int>& buttons);

 private:
  using Event = InputEvent;
  static std::size_t Index(KeyCode k) { return static_cast<std::size_t>(k); }
  static constexpr std::size_t kKeys = static_cast<std::size_t>(KeyCode::Count);

  std::array<bool, kKeys> held_{}, down_{}, up_{};
  std::array<bool, kMouseButtons> mouseHeld_{}, mouseDown_{}, mouseUp_{};
  std::array<bool, kJoystickButtons> joyHeld_{}, joyDown_{};
  Vector2 mousePosition_;
  std::vector<Touch> touches_;
  std::vector<Event> queue_;
  std::vector<Event> applied_;
  FrameFeed feed_;
  float stickX_ = 0, stickY_ = 0;
  Vector3 acceleration_;
  float tiltScale_ = 1.0f;
  Bindings bindings_ = Bindings::Defaults();
  bool multiTouch_ = false;
  bool touchSupported_ = false;
};

}  // namespace fl
