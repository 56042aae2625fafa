/*
 * Translates SDL events into calls on the router and the input, and keeps the device state needed
 * between events. Handle takes one event at a time: keys, mouse and fingers go to the router,
 * while controller buttons are offered to the menus first and reach the input only if not taken.
 * Stick and d-pad positions are stored, and AfterEvents hands them over, so it must run after the
 * frame's last Handle. The controller's handle, id and held buttons are kept in step, so that
 * unplugging it leaves no button pressed.
 */
#include "platform/input/SdlInputFeed.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <optional>

#include "platform/input/InputRouter.h"
#include "platform/input/PageTilt.h"

namespace fl {

SdlInputFeed::SdlInputFeed(InputRouter& router, Input& input, bool openDevices)
    : router_(router), input_(input), openDevices_(openDevices) {
  if (!openDevices_) return;
  input_.SetTouchSupported(SDL_GetNumTouchDevices() > 0);
  // Stops at the first controller that opens; a failed open leaves controller_ null and the next
  // one is tried.
  for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i)
    if (SDL_IsGameController(i)) OpenController(i);
  for (int i = 0; i < SDL_NumSensors(); ++i) {
    if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
      accelerometer_ = SDL_SensorOpen(i);
      if (accelerometer_) {
        accelerometerId_ = SDL_SensorGetInstanceID(accelerometer_);
        break;
      }
    }
  }
}

SdlInputFeed::~SdlInputFeed() {
  // This may queue button releases, so the router and the input must outlive the feed.
  CloseController();
  if (accelerometer_) SDL_SensorClose(accelerometer_);
}

// The index is only a place in SDL's current device list. Later events name the controller by its
// instance id, so that is what is kept for comparing.
void SdlInputFeed::OpenController(int deviceIndex) {
  controller_ = SDL_GameControllerOpen(deviceIndex);
  if (controller_) controllerId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_));
}

void SdlInputFeed::CloseController() {
  if (!controller_) return;
  SDL_GameControllerClose(controller_);
  controller_ = nullptr;
  controllerId_ = -1;
  stickX_ = stickY_ = 0;
  dpadLeft_ = dpadRight_ = dpadUp_ = dpadDown_ = false;
  // Each held button is released to the side that saw it go down, the game or the menus. Without
  // this it would stay pressed, as its own release event can no longer be matched to a controller.
  for (int b = 0; b < Input::kJoystickButtons; ++b) {
    if (joyHeld_[b]) input_.QueueJoystickButton(b, false);
    if (menuHeld_[b]) router_.ControllerButton(b, false);
    joyHeld_[b] = menuHeld_[b] = false;
  }
  // Cleared so that the first push on the next controller counts as a new menu step.
  stickStepX_ = stickStepY_ = 0;
  // The game is left with no stick pushed (AfterEvents only feeds while a controller is open).
  input_.SetJoystickAxes(0, 0);
}

KeyCode SdlInputFeed::MapKey(std::int32_t k) {
  // Letters, digits and function keys are mapped by their distance from the first of the range:
  // SDLK_c is 2 past SDLK_a and gives KeyCode::A + 2. This relies on KeyCode listing each range
  // without gaps and in the same order.
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return KeyCode::Escape;  // the Android back button leaves like Escape
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LALT:
      return KeyCode::LeftAlt;
    case SDLK_RALT:
      return KeyCode::RightAlt;
    default:
      return KeyCode::None;
  }
}

// The result indexes joyHeld_ and menuHeld_, so a number added here must stay below
// Input::kJoystickButtons.
int SdlInputFeed::MapControllerButton(int b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
      return 0;
    case SDL_CONTROLLER_BUTTON_B:
      return 1;
    case SDL_CONTROLLER_BUTTON_X:
      return 2;
    case SDL_CONTROLLER_BUTTON_Y:
      return 3;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return 4;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return 5;
    case SDL_CONTROLLER_BUTTON_BACK:
      return 6;
    case SDL_CONTROLLER_BUTTON_START:
      return 7;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return 8;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return 9;
    default:
      return -1;
  }
}

// Only a finger going down allocates a number; motion or release of an unknown finger gets -1 and
// is dropped by Handle. With fingers 0 and 1 down, lifting 0 frees that number, and the next
// finger gets 0 while the other stays 1.
int SdlInputFeed::FingerId(std::int64_t sdlFinger, bool allocate) {
  auto it = fingers_.find(sdlFinger);
  if (it != fingers_.end()) return it->second;
  if (!allocate) return -1;
  // The lowest number not in use, as the game expects of finger ids.
  int id = 0;
  while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == id; })) ++id;
  fingers_[sdlFinger] = id;
  return id;
}

bool SdlInputFeed::Handle(const SDL_Event& e) {
  // The size is asked for at each event, so the flip below uses the current height. At a height of
  // 720, the top row 0 becomes 719 and row 719 becomes 0.
  const float w = static_cast<float>(router_.ScreenWidth()), h = static_cast<float>(router_.ScreenHeight());
  // Window pixels from the top are turned into game pixels from the bottom.
  auto fromTop = [&](float x, float y) { return Vector2{x, h - 1 - y}; };
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat is swallowed, so a held key stays one press until its release.
      if (e.key.repeat) return true;
      KeyCode k = MapKey(e.key.keysym.sym);
      if (k != KeyCode::None) router_.FeedWindowKey(k, e.type == SDL_KEYDOWN);
      return true;
    }
    case SDL_MOUSEMOTION:
      router_.FeedMouseMove(fromTop(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                   : e.button.button == SDL_BUTTON_RIGHT  ? 1
                   : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                          : -1;
      if (button < 0) return true;
      Vector2 p = fromTop(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (e.button.which == SDL_TOUCH_MOUSEID) {
        // The window system's mouse copy of the first finger: the game's pointer code reads it,
        // but the finger itself already went through the press routing.
        input_.QueueMouseMove(p);
        input_.QueueMouseButton(button, down);
      } else {
        // The pointer is moved first, so the button acts at the position of the click itself and
        // not at that of the last motion event.
        router_.FeedMouseMove(p);
        router_.FeedMouseButton(button, down);
      }
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int id = FingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) return true;
      // SDL gives finger positions as fractions of the window. At a width of 1280 a touch at 1.0
      // would be pixel 1280, one past the edge, and is held to 1279.
      Vector2 p = fromTop(std::clamp(e.tfinger.x * w, 0.0f, w - 1), std::clamp(e.tfinger.y * h, 0.0f, h - 1));
      TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                         : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                  : TouchPhase::Moved;
      router_.FeedTouch(id, phase, p);
      // The number is freed only after the Ended touch has been fed with it.
      if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
      input_.SetTouchSupported(true);
      return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // For an added device "which" is a device index, as OpenController wants; for a removed one
      // it is an instance id. A second controller is not opened while one is in use.
      if (openDevices_ && !controller_) OpenController(e.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (e.cdevice.which == controllerId_) {
        CloseController();
        // Another controller still plugged in takes over.
        for (int i = 0; i < SDL_NumJoysticks() && !controller_ && openDevices_; ++i)
          if (SDL_IsGameController(i) && SDL_JoystickGetDeviceInstanceID(i) != e.cdevice.which)
            OpenController(i);
      }
      return true;
    case SDL_CONTROLLERAXISMOTION: {
      if (e.caxis.which != controllerId_) return true;
      // The raw range is -32768 to 32767, so full left comes out slightly below -1 and is clamped.
      float v = std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stickX_ = v;
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stickY_ = -v;  // the window system's y points down
      // In menus a push of the stick past half way is one step of the focus.
      int sx = stickX_ > 0.5f ? 1 : stickX_ < -0.5f ? -1 : 0;
      int sy = stickY_ > 0.5f ? 1 : stickY_ < -0.5f ? -1 : 0;
      // A step is sent only when a direction differs from the last one, and an axis that did not
      // change is passed as 0. Going from 0 to 0.6 steps once, moving on to 0.9 does nothing, and
      // the stick must come back to half way or less before the same direction steps again.
      if ((sx != 0 && sx != stickStepX_) || (sy != 0 && sy != stickStepY_))
        router_.ControllerNavigate(sx != stickStepX_ ? sx : 0, sy != stickStepY_ ? sy : 0);
      stickStepX_ = sx;
      stickStepY_ = sy;
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      if (e.cbutton.which != controllerId_) return true;
      bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
          // The d-pad serves twice: each press is one menu step, and the held state is kept for
          // AfterEvents to send as an axis.
          dpadLeft_ = down;
          if (down) router_.ControllerNavigate(-1, 0);
          return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
          dpadRight_ = down;
          if (down) router_.ControllerNavigate(1, 0);
          return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
          dpadUp_ = down;
          if (down) router_.ControllerNavigate(0, 1);
          return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
          dpadDown_ = down;
          if (down) router_.ControllerNavigate(0, -1);
          return true;
        default:
          break;
      }
      int b = MapControllerButton(e.cbutton.button);
      if (b < 0) return true;
      // A press the menus took stays theirs until it is let go, so the bike never sees half of it.
      if (down ? router_.ControllerButton(b, true) : menuHeld_[b]) {
        // A release follows its press by menuHeld_, not by asking the menus again, so a menu
        // opened or closed in between does not change where it goes.
        if (!down) router_.ControllerButton(b, false);
        menuHeld_[b] = down;
        return true;
      }
      // Remembered so that CloseController can release the button if the device goes away while it
      // is held.
      joyHeld_[b] = down;
      input_.QueueJoystickButton(b, down);
      return true;
    }
    case SDL_SENSORUPDATE: {
      if (e.sensor.which != accelerometerId_) return true;
      SetAccelerometer(e.sensor.data);
      return true;
    }
    default:
      return false;
  }
}

void SdlInputFeed::SetAccelerometer(const float* data) {
  // The window system reports m/s^2 with a resting device pushing up (+y upright); the game
  // reads gravity in g pointing down, as phones report it to games.
  const float g = SDL_STANDARD_GRAVITY;
  // A device resting upright reports about 9.81 on y, which becomes -1 here: one g downwards.
  input_.SetAcceleration({-data[0] / g, -data[1] / g, -data[2] / g});
}

void SdlInputFeed::AfterEvents() {
  // A browser page's tilt comes as the page saw it last (the web build; never on the desktop).
  if (openDevices_)
    if (std::optional<std::array<float, 3>> tilt = ReadPageTilt()) SetAccelerometer(tilt->data());
  // With no controller open the axes are not written, so values set by a timeline's joystick event
  // stand.
  if (!controller_) return;
  // Opposite directions held together cancel to 0. Each axis then chooses for itself: the d-pad
  // wins where it is not 0, otherwise the stick counts, so d-pad right with the stick half up
  // gives 1 and 0.5.
  float x = static_cast<float>(dpadRight_) - static_cast<float>(dpadLeft_);
  float y = static_cast<float>(dpadUp_) - static_cast<float>(dpadDown_);
  input_.SetJoystickAxes(x != 0 ? x : stickX_, y != 0 ? y : stickY_);
}

}  // namespace fl
