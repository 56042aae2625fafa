#pragma once
// Turns the window system's input events into the game's input: keys, the mouse, touches, the
// first game controller and the accelerometer. Presses go through the input router first, so
// overlays and widgets see them.

#include <cstdint>
#include <map>

#include "platform/input/Input.h"

union SDL_Event;
struct _SDL_GameController;
struct _SDL_Sensor;

namespace fl {

class InputRouter;

class SdlInputFeed {
 public:
  // With openDevices, game controllers and the accelerometer are opened (not in headless runs,
  // whose input comes from the timeline alone).
  SdlInputFeed(InputRouter& router, Input& input, bool openDevices);
  ~SdlInputFeed();
  SdlInputFeed(const SdlInputFeed&) = delete;
  SdlInputFeed& operator=(const SdlInputFeed&) = delete;

  // True when the event was input (and is now handled).
  bool Handle(const SDL_Event& e);
  // After the frame's events: hands the stick and d-pad state to the input.
  void AfterEvents();

  // The game's key for a window-system key code; KeyCode::None for keys the game does not use.
  static KeyCode MapKey(std::int32_t sdlKeycode);
  // Controller buttons as joystick button numbers (A 0, B 1, X 2, Y 3, shoulders 4 and 5,
  // back 6, start 7, stick presses 8 and 9); -1 for the d-pad and others.
  static int MapControllerButton(int sdlButton);

 private:
  int FingerId(std::int64_t sdlFinger, bool allocate);
  void OpenController(int deviceIndex);
  void CloseController();
  // An accelerometer reading in m/s^2, as the window system (or a page) reports it.
  void SetAccelerometer(const float* data);

  InputRouter& router_;
  Input& input_;
  bool openDevices_;
  _SDL_GameController* controller_ = nullptr;
  std::int32_t controllerId_ = -1;
  _SDL_Sensor* accelerometer_ = nullptr;
  std::int32_t accelerometerId_ = -1;
  std::map<std::int64_t, int> fingers_;
  float stickX_ = 0, stickY_ = 0;
  bool dpadLeft_ = false, dpadRight_ = false, dpadUp_ = false, dpadDown_ = false;
  bool joyHeld_[Input::kJoystickButtons] = {};
  bool menuHeld_[Input::kJoystickButtons] = {};  // went down into the menus, not the game
  int stickStepX_ = 0, stickStepY_ = 0;          // the stick's last push, for menu steps
};

}  // namespace fl
