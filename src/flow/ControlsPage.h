#pragma once
// The controls page of the settings screen: a row an action, each with two keys and a
// controller button. Pressing one waits for the player's new key (or button); a key another
// action held leaves that action, and the page says so; Escape stops waiting; a reserved key is
// refused and the page keeps waiting. RESET TO DEFAULTS brings back the game's own keys. Every
// change is saved at once, through the SettingsService.
//
// The page's buttons call Choose with "<action>.<slot>": the action as the settings file names
// it ("throttle", "lean_back") and the slot "key1", "key2" or "button". The text of each
// button is the label at "<page>/<Row>/<Slot>/Label" (Row "Throttle", "LeanBack"...; Slot
// "Key1", "Key2", "Button"); the message line is the message label.

#include <optional>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"
#include "platform/input/Bindings.h"

class SettingsService;

class ControlsPage : public fl::Behaviour {
  FL_COMPONENT(ControlsPage)

 public:
  static void Describe(fl::ClassBuilder<ControlsPage>& c);
  static constexpr int kButtonSlot = fl::ActionBinding::kKeySlots;  // after the key slots

  fl::Ref<fl::SceneObject> message;

  void OnEnable() override;
  void OnDisable() override;

  // Waits for a new key or button: "throttle.key1", "brake.button"... Unknown names do nothing.
  void Choose(std::string slot);
  void ResetToDefaults();
  // Stops waiting, keeping the binding as it was.
  void Cancel();

  bool Waiting() const { return waitingSlot_ >= 0; }
  const std::string& Message() const { return messageText_; }

  // An action as the page shows it: "THROTTLE", "LEAN BACK".
  static std::string Title(fl::Action action);
  // The name of its row object: "Throttle", "LeanBack".
  static std::string RowName(fl::Action action);
  static const char* SlotName(int slot);  // "Key1", "Key2", "Button"

 private:
  SettingsService& Service();
  void Wait(fl::Action action, int slot);
  void TakeKey(fl::KeyCode key);
  void TakeButton(int button);
  void Say(const std::string& text);
  void Refresh();
  void StopCapture();

  fl::Action waitingAction_ = fl::Action::Throttle;
  int waitingSlot_ = -1;
  std::string messageText_;
};
