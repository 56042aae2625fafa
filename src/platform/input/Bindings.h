#pragma once
// Which keys and which game-controller button do each of the rider's actions. Every action has
// two key slots and one controller button; a key or button belongs to one action at most, so
// giving it to another takes it away from the first. Escape, F3, F11, F12, P, Tab and Enter
// keep their own jobs (leaving, the debug overlay, full screen, the screenshot, pausing, the
// menus) and are never bound. The defaults are the keys the game has always read.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/input/KeyCode.h"

namespace fl {

enum class Action { Throttle, Brake, LeanBack, LeanForward, Restart, Checkpoint, Continue, Press, Count };

struct ActionBinding {
  static constexpr int kKeySlots = 2;
  std::array<KeyCode, kKeySlots> keys{KeyCode::None, KeyCode::None};
  int button = -1;  // joystick button 0..19, -1 for none

  bool Holds(KeyCode key) const { return key != KeyCode::None && (keys[0] == key || keys[1] == key); }
  bool operator==(const ActionBinding&) const = default;
};

class Bindings {
 public:
  static constexpr int kActions = static_cast<int>(Action::Count);
  static constexpr int kButtons = 20;  // the joystick buttons the input knows

  // The keys the game has always read: arrows and WASD, R, C, Space, left Ctrl; controller X
  // throttles, B brakes, Back restarts and Y goes to the last checkpoint.
  static const Bindings& Defaults();
  // The action's name in the settings file ("throttle", "lean_back"...), and back (nullopt when
  // unknown).
  static const char* FileName(Action action);
  static std::optional<Action> FromFileName(std::string_view name);
  // What the key's job is when it is reserved ("the screenshot"); nullptr for a key that can be bound.
  static const char* ReservedFor(KeyCode key);
  static bool Reserved(KeyCode key) { return ReservedFor(key) != nullptr; }

  const ActionBinding& Of(Action action) const { return actions_[Index(action)]; }
  // The action holding the key (or button), if any.
  std::optional<Action> ActionOfKey(KeyCode key) const;
  std::optional<Action> ActionOfButton(int button) const;

  // What a change did: whether it was taken, and which action (and slot) lost the key or button.
  struct Change {
    bool done = false;
    std::optional<Action> takenFrom;
    int takenFromSlot = -1;  // the key slot, or -1 for the controller button
  };
  // Puts the key in a slot of the action; refused (done false) for reserved keys and for None.
  // Another slot holding the key is cleared: that is the conflict the change reports.
  Change SetKey(Action action, int slot, KeyCode key);
  // Gives the action a controller button (0..19), taken from any action holding it.
  Change SetButton(Action action, int button);
  // Sets the whole binding of an action without resolving conflicts (the settings file's reader
  // resolves them itself).
  void Replace(Action action, const ActionBinding& binding) { actions_[Index(action)] = binding; }
  // Clears reserved keys, buttons out of range and keys or buttons held twice (the later action
  // loses them). True when anything changed.
  bool Repair();

  bool operator==(const Bindings&) const = default;

 private:
  static std::size_t Index(Action a) { return static_cast<std::size_t>(a); }
  std::array<ActionBinding, kActions> actions_{};
};

// A key as the player reads it: "UP ARROW", "W", "LEFT CTRL".
std::string KeyTitle(KeyCode key);
// A controller button as the player reads it: "A", "B", "LB", "START"; "BUTTON 12" beyond them.
std::string ButtonTitle(int button);

}  // namespace fl
