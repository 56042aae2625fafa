/*
 * Holds which keys and controller button drive each action, and the names they carry in the
 * settings file and on screen. One table, indexed by action, supplies both the file names and the
 * defaults. SetKey and SetButton take an input away from its former holder before giving it out,
 * so that lookups by key or button find a single owner. Repair restores that same rule over a
 * whole set of bindings at once.
 */
#include "platform/input/Bindings.h"

#include <cctype>
#include <iterator>

namespace fl {

namespace {

struct ActionInfo {
  const char* file;
  ActionBinding defaults;
};

// Rows must stand in the order of the Action values, because the enum value is the index. The
// assert below checks the number of rows but not their order. A button of -1 means none.
const ActionInfo kActionInfo[] = {
    {"throttle", {{KeyCode::UpArrow, KeyCode::W}, 2}},
    {"brake", {{KeyCode::DownArrow, KeyCode::S}, 1}},
    {"lean_back", {{KeyCode::LeftArrow, KeyCode::A}, -1}},
    {"lean_forward", {{KeyCode::RightArrow, KeyCode::D}, -1}},
    {"restart", {{KeyCode::R, KeyCode::None}, 6}},
    {"checkpoint", {{KeyCode::C, KeyCode::None}, 3}},
    {"continue", {{KeyCode::Space, KeyCode::None}, -1}},
    {"press", {{KeyCode::LeftControl, KeyCode::None}, -1}},
};
static_assert(std::size(kActionInfo) == static_cast<std::size_t>(Action::Count));

Bindings MakeDefaults() {
  Bindings b;
  for (int i = 0; i < Bindings::kActions; ++i) b.Replace(static_cast<Action>(i), kActionInfo[i].defaults);
  return b;
}

}  // namespace

// Built on the first call and then shared; callers that want to change bindings work on a copy.
const Bindings& Bindings::Defaults() {
  static const Bindings defaults = MakeDefaults();
  return defaults;
}

const char* Bindings::FileName(Action action) {
  auto i = static_cast<std::size_t>(action);
  return i < std::size(kActionInfo) ? kActionInfo[i].file : "";
}

std::optional<Action> Bindings::FromFileName(std::string_view name) {
  for (int i = 0; i < kActions; ++i)
    if (name == kActionInfo[i].file) return static_cast<Action>(i);
  return std::nullopt;
}

// The text says what the key is kept for; null means this list does not hold it back.
const char* Bindings::ReservedFor(KeyCode key) {
  switch (key) {
    case KeyCode::Escape:
      return "going back";
    case KeyCode::F3:
      return "the debug overlay";
    case KeyCode::F11:
      return "full screen";
    case KeyCode::F12:
      return "the screenshot";
    case KeyCode::P:
      return "pausing";
    case KeyCode::Tab:
    case KeyCode::Return:
      return "the menus";
    default:
      return nullptr;
  }
}

std::optional<Action> Bindings::ActionOfKey(KeyCode key) const {
  if (key == KeyCode::None) return std::nullopt;
  for (int i = 0; i < kActions; ++i)
    if (actions_[static_cast<std::size_t>(i)].Holds(key)) return static_cast<Action>(i);
  return std::nullopt;
}

std::optional<Action> Bindings::ActionOfButton(int button) const {
  // Unbound actions store -1, so without this test a lookup of -1 would, under the defaults,
  // answer lean_back.
  if (button < 0) return std::nullopt;
  for (int i = 0; i < kActions; ++i)
    if (actions_[static_cast<std::size_t>(i)].button == button) return static_cast<Action>(i);
  return std::nullopt;
}

// A refused key or slot returns before anything is changed. Giving W to the brake's slot 0 under
// the defaults empties the throttle's slot 1, reports that action and slot in the result, and
// leaves the brake with W and S.
Bindings::Change Bindings::SetKey(Action action, int slot, KeyCode key) {
  Change change;
  if (slot < 0 || slot >= ActionBinding::kKeySlots || Index(action) >= actions_.size()) return change;
  if (key == KeyCode::None || key == KeyCode::Count || Reserved(key)) return change;
  for (int i = 0; i < kActions; ++i) {
    ActionBinding& other = actions_[static_cast<std::size_t>(i)];
    for (int s = 0; s < ActionBinding::kKeySlots; ++s) {
      if (other.keys[static_cast<std::size_t>(s)] != key) continue;
      // Only the very slot being set is passed over. The same key in the action's other slot is
      // cleared too, so an action never ends up holding it twice.
      if (static_cast<Action>(i) == action && s == slot) continue;
      other.keys[static_cast<std::size_t>(s)] = KeyCode::None;
      change.takenFrom = static_cast<Action>(i);
      change.takenFromSlot = s;
    }
  }
  actions_[Index(action)].keys[static_cast<std::size_t>(slot)] = key;
  change.done = true;
  return change;
}

// Takes no negative number, so it cannot be used to unbind. Giving button 2 to the brake under the
// defaults leaves the throttle with -1, and the brake's old button 1 becomes free.
Bindings::Change Bindings::SetButton(Action action, int button) {
  Change change;
  if (button < 0 || button >= kButtons || Index(action) >= actions_.size()) return change;
  for (int i = 0; i < kActions; ++i) {
    ActionBinding& other = actions_[static_cast<std::size_t>(i)];
    if (other.button != button || static_cast<Action>(i) == action) continue;
    other.button = -1;
    change.takenFrom = static_cast<Action>(i);
  }
  actions_[Index(action)].button = button;
  change.done = true;
  return change;
}

// Walks actions in order and slots within them, so the first holder keeps a disputed key or button
// and later ones lose it. Returns true when something had to be cleared.
bool Bindings::Repair() {
  bool changed = false;
  std::array<bool, static_cast<std::size_t>(KeyCode::Count)> keyTaken{};
  std::array<bool, kButtons> buttonTaken{};
  for (ActionBinding& a : actions_) {
    for (KeyCode& k : a.keys) {
      auto i = static_cast<std::size_t>(k);
      if (k == KeyCode::None) continue;
      // The range test must come first: it keeps a key value from outside the enum from indexing
      // keyTaken.
      if (i >= keyTaken.size() || Reserved(k) || keyTaken[i]) {
        k = KeyCode::None;
        changed = true;
        continue;
      }
      keyTaken[i] = true;
    }
    // No button is a valid state and does not count as a change, whereas -5 is set to -1 and does.
    if (a.button == -1) continue;
    if (a.button < 0 || a.button >= kButtons || buttonTaken[static_cast<std::size_t>(a.button)]) {
      a.button = -1;
      changed = true;
      continue;
    }
    buttonTaken[static_cast<std::size_t>(a.button)] = true;
  }
  return changed;
}

std::string KeyTitle(KeyCode key) {
  switch (key) {
    case KeyCode::None:
      return "-";
    case KeyCode::UpArrow:
      return "UP ARROW";
    case KeyCode::DownArrow:
      return "DOWN ARROW";
    case KeyCode::LeftArrow:
      return "LEFT ARROW";
    case KeyCode::RightArrow:
      return "RIGHT ARROW";
    case KeyCode::LeftControl:
      return "LEFT CTRL";
    case KeyCode::RightControl:
      return "RIGHT CTRL";
    case KeyCode::LeftShift:
      return "LEFT SHIFT";
    case KeyCode::RightShift:
      return "RIGHT SHIFT";
    case KeyCode::LeftAlt:
      return "LEFT ALT";
    case KeyCode::RightAlt:
      return "RIGHT ALT";
    case KeyCode::Return:
      return "ENTER";
    case KeyCode::Escape:
      return "ESC";
    default:
      break;
  }
  std::string name = KeyName(key);
  // Drops the five letters of the prefix, so a name of "Alpha5" shows as "5".
  if (name.starts_with("Alpha")) name = name.substr(5);
  // The cast to unsigned char matters because toupper is undefined for negative char values.
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

// The list is indexed by button number: 0 gives "A", 6 gives "BACK", and 10, just past its end,
// gives "BUTTON 10".
std::string ButtonTitle(int button) {
  static constexpr const char* kNames[] = {"A",  "B",    "X",     "Y",       "LB",
                                           "RB", "BACK", "START", "L STICK", "R STICK"};
  if (button < 0) return "-";
  if (static_cast<std::size_t>(button) < std::size(kNames)) return kNames[button];
  return "BUTTON " + std::to_string(button);
}

}  // namespace fl
