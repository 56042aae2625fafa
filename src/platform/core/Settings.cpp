/*
 * Loads the player's settings from a TOML file and writes them back. Loading starts from the
 * defaults and lays over them what the file holds, so a missing, unreadable or damaged file still
 * gives usable settings, with a warning where something was wrong. Single values and bindings are
 * checked one by one, and Clamp() then brings the whole into range. Saving goes through a
 * temporary file that replaces the old one only once it is completely written.
 */
#include "platform/core/Settings.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/core/DataFile.h"
#include "platform/core/DebugLog.h"

namespace fl {

namespace {

void Warn(DebugLog* log, const std::string& text) {
  if (log) log->Warning(text);
}

// Three decimals: a float's 0.9 written as a double would read 0.90000003576278687.
double Tidy(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }

// std::clamp would pass a NaN through, since its comparisons with the limits are false; NaN and
// infinities, which TOML can express, take the fallback instead.
float ClampFloat(float v, float lo, float hi, float fallback) {
  if (!std::isfinite(v)) return fallback;
  return std::clamp(v, lo, hi);
}

// Reads one value of a table; a value of the wrong kind keeps the default and is reported.
template <class T>
void Read(const toml::table& table, const char* key, T& out, const std::string& file, DebugLog* log) {
  const toml::node* node = table.get(key);
  if (!node) return;
  if constexpr (std::is_same_v<T, bool>) {
    // value_exact does not convert, so "fullscreen = 1" is reported as the wrong kind and not
    // taken as true.
    if (auto v = node->value_exact<bool>()) {
      out = *v;
      return;
    }
  } else if constexpr (std::is_integral_v<T>) {
    if (auto v = node->value_exact<std::int64_t>()) {
      // Bounded while still 64 bits wide, so a huge number cannot wrap in the cast to T:
      // 5000000000 becomes 1000000. The setting's own limits come later, in Clamp().
      out = static_cast<T>(std::clamp<std::int64_t>(*v, -1000000, 1000000));
      return;
    }
  } else {
    // Whole numbers are fine where a fraction is expected ("music = 1").
    if (auto v = node->value<double>(); v && !node->is_boolean()) {
      out = static_cast<T>(*v);
      return;
    }
  }
  // Reached only when no branch took the value, so out still holds the default that the message
  // prints (a bool shows as 0 or 1).
  Warn(log,
       "settings: " + file + ": \"" + key + "\" has the wrong kind of value; using " + std::to_string(out));
}

// Reads one action's binding; what is missing keeps the default. Empty when it is fine, else why
// it is damaged.
std::string ReadBinding(const toml::table& table, ActionBinding& out) {
  // Works on a copy that is stored only at the end: an error in the button also drops keys already
  // read, and out never holds half a binding.
  ActionBinding b = out;
  if (const toml::node* keys = table.get("keys")) {
    const toml::array* list = keys->as_array();
    if (!list) return "\"keys\" is not a list of key names";
    // Checked before the loop, which uses the list index as the slot index in b.keys.
    if (list->size() > ActionBinding::kKeySlots)
      return "\"keys\" names more than " + std::to_string(ActionBinding::kKeySlots) + " keys";
    // A list that is present replaces both slots: ["W"] leaves the second one empty, and [] leaves
    // the action without keys. Without this reset the default second key would stay.
    b.keys = {KeyCode::None, KeyCode::None};
    for (std::size_t i = 0; i < list->size(); ++i) {
      auto name = (*list)[i].value_exact<std::string>();
      if (!name) return "\"keys\" is not a list of key names";
      KeyCode k = KeyFromName(*name);
      if (k == KeyCode::None) return "there is no key \"" + DataFile::Shown(*name) + "\"";
      if (Bindings::Reserved(k)) return *name + " is kept for " + Bindings::ReservedFor(k);
      if (i == 1 && b.keys[0] == k) return *name + " is named twice";
      b.keys[i] = k;
    }
  }
  if (const toml::node* button = table.get("button")) {
    auto v = button->value_exact<std::int64_t>();
    // The range is tested on the 64-bit value, before the cast to int could cut it short.
    if (!v || *v < -1 || *v >= Bindings::kButtons)
      return "\"button\" is not a controller button (0 to " + std::to_string(Bindings::kButtons - 1) +
             ", or -1 for none)";
    b.button = static_cast<int>(*v);
  }
  out = b;
  return {};
}

// Each action stands alone: an unknown name or a damaged entry is reported and skipped, and the
// others are still read. Clashes between actions are settled once after the loop, when all entries
// are in, so a file that swaps the keys of two actions is not judged halfway through.
void ReadBindings(const toml::table& table, Bindings& out, const std::string& file, DebugLog* log) {
  for (const auto& [name, node] : table) {
    const std::string key(name.str());
    std::optional<Action> action = Bindings::FromFileName(key);
    if (!action) {
      Warn(log,
           "settings: " + file + ": there is no action \"" + DataFile::Shown(key) + "\" to bind; ignored");
      continue;
    }
    // Starts from the action's present binding, so an entry with only "button" keeps its default
    // keys.
    ActionBinding b = out.Of(*action);
    const toml::table* t = node.as_table();
    std::string why = t ? ReadBinding(*t, b) : "it is not a table of keys and a button";
    if (!why.empty()) {
      Warn(log, "settings: " + file + ": the binding of \"" + key + "\" is damaged (" + why +
                    "); using its default");
      continue;
    }
    out.Replace(*action, b);
  }
  // A key or button given to two actions stays with the first.
  if (out.Repair())
    Warn(log, "settings: " + file + ": a key or button bound to two actions was left with the first");
}

}  // namespace

// A relative XDG_CONFIG_HOME is passed over, as it would depend on the folder the game was started
// from. When HOME is no help either the path is empty: Load() then returns the defaults and Save()
// refuses.
std::filesystem::path Settings::DefaultPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
    return std::filesystem::path(xdg) / "flipline" / "settings.toml";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::filesystem::path(home) / ".config" / "flipline" / "settings.toml";
  return {};
}

// Also meant for settings that did not come from a file, so it relies on no earlier check. The
// result of Repair() is dropped here; ReadBindings() has already reported the clashes of a file.
void Settings::Clamp() {
  const Settings d;
  musicVolume = ClampFloat(musicVolume, 0, 1, d.musicVolume);
  effectsVolume = ClampFloat(effectsVolume, 0, 1, d.effectsVolume);
  tiltSensitivity = ClampFloat(tiltSensitivity, kMinTilt, kMaxTilt, d.tiltSensitivity);
  windowWidth = std::clamp(windowWidth, kMinWidth, kMaxSide);
  windowHeight = std::clamp(windowHeight, kMinHeight, kMaxSide);
  bindings.Repair();
}

Settings Settings::Load(const std::filesystem::path& path, DebugLog* log) {
  Settings s;
  std::error_code ec;
  // No file is the normal case on a first start, so it gives the defaults without a warning. With
  // ec passed, a failing check does not throw and counts as no file.
  if (path.empty() || !std::filesystem::exists(path, ec)) return s;
  const std::string file = path.string();
  // Read here rather than by the TOML library: a pipe or a device in place of the file must not
  // hold the start up, and a folder is a mistake worth telling.
  std::string text, error;
  if (!DataFile::Read(path, kMaxFileBytes, text, error)) {
    Warn(log, "settings: " + file + " " + error + "; using the defaults");
    return s;
  }
  // Declared outside the try block because the sections below read from it after parsing.
  toml::table root;
  try {
    root = toml::parse(text, file);
  } catch (const toml::parse_error& e) {
    std::ostringstream why;
    why << "settings: " << file << " is damaged (" << e.description() << " at line " << e.source().begin.line
        << "); using the defaults";
    Warn(log, why.str());
    return s;
  }
  if (const toml::table* audio = root["audio"].as_table()) {
    Read(*audio, "music", s.musicVolume, file, log);
    Read(*audio, "effects", s.effectsVolume, file, log);
  }
  if (const toml::table* window = root["window"].as_table()) {
    Read(*window, "fullscreen", s.fullscreen, file, log);
    Read(*window, "width", s.windowWidth, file, log);
    Read(*window, "height", s.windowHeight, file, log);
  }
  if (const toml::table* controls = root["controls"].as_table()) {
    Read(*controls, "touch", s.touchControls, file, log);
    Read(*controls, "tilt_sensitivity", s.tiltSensitivity, file, log);
  }
  if (const toml::table* race = root["race"].as_table()) Read(*race, "ghost", s.ghost, file, log);
  if (const toml::node* bindings = root.get("bindings")) {
    if (const toml::table* table = bindings->as_table())
      ReadBindings(*table, s.bindings, file, log);
    else
      Warn(log, "settings: " + file + ": \"bindings\" is not a table; using the default controls");
  }
  // Kept to tell whether Clamp() changed anything; the warning is given once for the whole file
  // and names no value.
  Settings before = s;
  s.Clamp();
  if (!(before == s)) Warn(log, "settings: " + file + ": values out of range were brought into range");
  return s;
}

// Writes the same sections and keys that Load() reads, so a name changed in one must change in the
// other.
std::string Settings::ToToml() const {
  toml::table root{
      {"audio", toml::table{{"music", Tidy(musicVolume)}, {"effects", Tidy(effectsVolume)}}},
      {"window", toml::table{{"fullscreen", fullscreen}, {"width", windowWidth}, {"height", windowHeight}}},
      {"controls", toml::table{{"touch", touchControls}, {"tilt_sensitivity", Tidy(tiltSensitivity)}}},
      {"race", toml::table{{"ghost", ghost}}},
  };
  toml::table bindings;
  for (int i = 0; i < Bindings::kActions; ++i) {
    const auto action = static_cast<Action>(i);
    // The local table hides the member of the same name, hence this->.
    const ActionBinding& b = this->bindings.Of(action);
    toml::array keys;
    // Empty slots are left out. An action without keys gets an empty list, which ReadBinding()
    // takes as no keys, whereas a missing "keys" would bring the default back.
    for (KeyCode k : b.keys)
      if (k != KeyCode::None) keys.push_back(std::string(KeyName(k)));
    bindings.insert(Bindings::FileName(action), toml::table{{"keys", keys}, {"button", b.button}});
  }
  root.insert("bindings", bindings);
  std::ostringstream out;
  out << "# Flipline settings: written by the game's settings screen, safe to edit by hand.\n"
      << "# [bindings]: up to two keys an action (names as \"UpArrow\", \"W\", \"Space\") and one\n"
      << "# game-controller button (A 0, B 1, X 2, Y 3, LB 4, RB 5, back 6, start 7; -1 for none).\n"
      << root << "\n";
  return out.str();
}

// The old file stays as it was until the rename, so a failed write or a full disk costs only the
// new settings. Returns false on failure, after a warning if there is a log.
bool Settings::Save(const std::filesystem::path& path, DebugLog* log) const {
  if (path.empty()) {
    Warn(log, "settings: nowhere to save them (no HOME or XDG_CONFIG_HOME)");
    return false;
  }
  std::error_code ec;
  // The result is not looked at: if the folder could not be made, opening the temporary file fails
  // and is reported below.
  std::filesystem::create_directories(path.parent_path(), ec);
  // Placed beside the target, since a rename cannot move a file between file systems.
  std::filesystem::path temp = path;
  temp += ".tmp";
  {
    // The enclosing block closes the stream before the file is renamed.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << ToToml();
    // Pushes the buffered text out now, so that a write error shows in the check below and not
    // unseen in the destructor.
    out.flush();
    if (!out) {
      Warn(log, "settings: cannot write " + temp.string());
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    // Logged before remove() overwrites ec with its own result.
    Warn(log, "settings: cannot replace " + path.string() + ": " + ec.message());
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace fl
