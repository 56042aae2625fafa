#pragma once
// The player's preferences for this machine: volumes, the window, touch controls, tilt, the ghost and the
// keys and controller buttons of the rider's actions. They
// live in a small TOML file in the player's config folder (not in the game's key-value store,
// which travels with saves), so a packager or a player can read and edit them by hand.

#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/core/TouchScreen.h"
#include "platform/input/Bindings.h"

namespace fl {

class DebugLog;

class Settings {
 public:
  static constexpr int kMinWidth = 640, kMinHeight = 360, kMaxSide = 8192;
  static constexpr float kMinTilt = 0.25f, kMaxTilt = 3.0f;
  // A settings file is a few hundred bytes; anything this large is not one.
  static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

  float musicVolume = 1.0f;    // 0..1
  float effectsVolume = 1.0f;  // 0..1
  bool fullscreen = false;
  int windowWidth = 1280;
  int windowHeight = 720;
  bool touchControls = DeviceHasTouchScreen();  // on by default only where the screen is touched
  float tiltSensitivity = 1.0f;  // a scale on the accelerometer; 1 leaves it as the device reports
  bool ghost = true;             // race a recorded ride of the level (its best, or the proof ride)
  // One table an action under [bindings]: keys = ["UpArrow", "W"], button = 2 (-1 for none).
  // A damaged or reserved binding falls back to the action's default, with a warning.
  Bindings bindings = Bindings::Defaults();

  // $XDG_CONFIG_HOME/flipline/settings.toml, else ~/.config/flipline/settings.toml; empty when
  // neither variable is set.
  static std::filesystem::path DefaultPath();

  // A missing file gives the defaults quietly. A folder, pipe or device in its place, a file
  // over kMaxFileBytes, a damaged file, or one with values of the wrong
  // kind, gives the defaults for what cannot be read and a warning in the log. Values out of
  // range are brought into range.
  static Settings Load(const std::filesystem::path& path, DebugLog* log);
  // Writes the file (through a temporary file, so a crash never leaves half a file). False,
  // with a warning, when it cannot.
  bool Save(const std::filesystem::path& path, DebugLog* log) const;

  // Brings every value into its range (and clears bindings that cannot be: reserved keys, a key
  // held by two actions).
  void Clamp();
  std::string ToToml() const;

  bool operator==(const Settings&) const = default;
};

}  // namespace fl
