/*
 * Runs the rebinding of one control at a time and keeps the page's labels in step with the
 * settings. Choose parses the button's argument, Wait arms a capture on the input router, and the
 * captured input goes to TakeKey or TakeButton, which change the bindings through the settings
 * service. waitingSlot_ is the state they share: zero or more means a capture is pending for
 * waitingAction_, and -1 means the page is idle.
 */
#include "flow/ControlsPage.h"

#include "flow/SettingsService.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/input/InputRouter.h"
#include "platform/ui/UILabel.h"

namespace {

struct ActionText {
  const char* title;
  const char* row;
};
// Indexed by the action's numeric value, so the rows must stand in the order of fl::Action. The
// assertion below checks only their number, not their order.
constexpr ActionText kActionText[] = {
    {"THROTTLE", "Throttle"},        {"BRAKE", "Brake"},     {"LEAN BACK", "LeanBack"},
    {"LEAN FORWARD", "LeanForward"}, {"RESTART", "Restart"}, {"LAST CHECKPOINT", "Checkpoint"},
    {"CONTINUE", "Continue"},        {"CLICK", "Press"},
};
static_assert(std::size(kActionText) == static_cast<std::size_t>(fl::Action::Count));

// Both slot tables are indexed by slot number, with the button last at kButtonSlot.
constexpr const char* kSlotNames[] = {"Key1", "Key2", "Button"};
constexpr const char* kSlotFileNames[] = {"key1", "key2", "button"};

const char* kHint = "Choose a key or button to change it";

void SetLabel(fl::SceneObject* object, const std::string& text) {
  if (auto* label = object ? object->GetComponent<fl::UILabel>() : nullptr) label->SetText(text);
}

std::string SlotText(const fl::ActionBinding& b, int slot) {
  if (slot == ControlsPage::kButtonSlot) return fl::ButtonTitle(b.button);
  return fl::KeyTitle(b.keys[static_cast<std::size_t>(slot)]);
}

}  // namespace

void ControlsPage::Describe(fl::ClassBuilder<ControlsPage>& c) {
  c.Field("message", &ControlsPage::message)
      .Method("Choose", &ControlsPage::Choose)
      .Method("ResetToDefaults", &ControlsPage::ResetToDefaults)
      .Method("Cancel", &ControlsPage::Cancel);
}

std::string ControlsPage::Title(fl::Action action) {
  auto i = static_cast<std::size_t>(action);
  return i < std::size(kActionText) ? kActionText[i].title : "";
}

std::string ControlsPage::RowName(fl::Action action) {
  auto i = static_cast<std::size_t>(action);
  return i < std::size(kActionText) ? kActionText[i].row : "";
}

const char* ControlsPage::SlotName(int slot) {
  return slot >= 0 && slot <= kButtonSlot ? kSlotNames[slot] : "";
}

SettingsService& ControlsPage::Service() {
  // As on the settings page: without the service the changes last for this run only.
  if (SettingsService* s = Rt().Module<SettingsService>()) return *s;
  return AddSettingsService(Rt(), fl::Settings{}, {});
}

void ControlsPage::OnEnable() {
  Say(kHint);
  Refresh();
}

// Without this, a hidden page would still take the next key press as a new binding.
void ControlsPage::OnDisable() { StopCapture(); }

// "throttle.key2" splits at the first dot into the action "throttle" and slot 1. An unknown action
// leaves the optional empty, which keeps the loop from running at all.
void ControlsPage::Choose(std::string slot) {
  const auto dot = slot.find('.');
  if (dot == std::string::npos) return;
  std::optional<fl::Action> action = fl::Bindings::FromFileName(slot.substr(0, dot));
  const std::string which = slot.substr(dot + 1);
  for (int s = 0; s <= kButtonSlot && action; ++s) {
    if (which == kSlotFileNames[s]) {
      Wait(*action, s);
      return;
    }
  }
}

void ControlsPage::Wait(fl::Action action, int slot) {
  fl::InputRouter* router = Rt().Module<fl::InputRouter>();
  if (!router) {
    Rt().Log().Warning("controls: no keyboard or controller to read a new binding from");
    return;
  }
  // Must come before the new action and slot are stored: it sets waitingSlot_ to -1, which would
  // wipe out the wait being set up.
  StopCapture();
  waitingAction_ = action;
  waitingSlot_ = slot;
  Refresh();
  const bool button = slot == kButtonSlot;
  Say(std::string(button ? "Press a controller button for " : "Press a key for ") + Title(action) +
      "  (Esc: keep it)");
  // The result tells the router whether the capture is over. A refused key leaves waitingSlot_
  // set, so the answer is false and the next input comes here too; an accepted one has cleared it.
  router->CaptureNext([this](const fl::InputRouter::Captured& c) {
    if (!Waiting()) return true;
    if (c.key != fl::KeyCode::None)
      TakeKey(c.key);
    else
      TakeButton(c.button);
    return !Waiting();
  });
}

void ControlsPage::TakeKey(fl::KeyCode key) {
  if (key == fl::KeyCode::Escape) {
    Cancel();
    return;
  }
  const fl::Action action = waitingAction_;
  const int slot = waitingSlot_;
  // Waiting for a controller button, the keyboard (Escape apart) is not what was asked for.
  if (slot == kButtonSlot) return;
  if (const char* job = fl::Bindings::ReservedFor(key)) {
    Say(fl::KeyTitle(key) + " is kept for " + job + ": press another key for " + Title(action));
    return;
  }
  // Cleared before Refresh, so the label shows the new key instead of "...", and the capture
  // callback sees that the wait has ended.
  waitingSlot_ = -1;
  fl::Bindings::Change change;
  Service().Change([&](fl::Settings& s) { change = s.bindings.SetKey(action, slot, key); });
  // A key moved between two slots of the same action is reported as a plain assignment, since no
  // other action lost it.
  if (change.takenFrom && *change.takenFrom != action)
    Say(fl::KeyTitle(key) + " moved from " + Title(*change.takenFrom) + " to " + Title(action));
  else
    Say(Title(action) + ": " + fl::KeyTitle(key));
  Refresh();
}

void ControlsPage::TakeButton(int button) {
  const fl::Action action = waitingAction_;
  // Waiting for a key, a controller button is not what was asked for.
  if (waitingSlot_ != kButtonSlot) return;
  waitingSlot_ = -1;
  fl::Bindings::Change change;
  Service().Change([&](fl::Settings& s) { change = s.bindings.SetButton(action, button); });
  if (change.takenFrom)
    Say(fl::ButtonTitle(button) + " moved from " + Title(*change.takenFrom) + " to " + Title(action));
  else
    Say(Title(action) + ": " + fl::ButtonTitle(button));
  Refresh();
}

void ControlsPage::Cancel() {
  // An idle page keeps its last message, such as the report of a moved key, instead of falling
  // back to the hint.
  if (!Waiting()) return;
  StopCapture();
  Say(kHint);
  Refresh();
}

void ControlsPage::ResetToDefaults() {
  // Ends any wait first; otherwise the next key pressed would still alter the restored defaults.
  StopCapture();
  Service().Change([](fl::Settings& s) { s.bindings = fl::Bindings::Defaults(); });
  Say("Every control is back to its default");
  Refresh();
}

void ControlsPage::StopCapture() {
  // An idle page leaves the router alone, so it cannot cancel a capture it did not start.
  if (!Waiting()) return;
  waitingSlot_ = -1;
  if (fl::InputRouter* router = Rt().Module<fl::InputRouter>()) router->CancelCapture();
}

void ControlsPage::Say(const std::string& text) {
  messageText_ = text;
  SetLabel(message.Get(), text);
}

// Rewrites every slot label from the current bindings, because one change can also empty a slot of
// another action. Paths look like "LeanBack/Key2/Label", relative to this page; a label that is
// not found is skipped.
void ControlsPage::Refresh() {
  const fl::Bindings& bindings = Service().Current().bindings;
  for (int a = 0; a < fl::Bindings::kActions; ++a) {
    const auto action = static_cast<fl::Action>(a);
    for (int slot = 0; slot <= kButtonSlot; ++slot) {
      const bool waiting = Waiting() && action == waitingAction_ && slot == waitingSlot_;
      fl::Transform* label = GetTransform().Find(RowName(action) + "/" + SlotName(slot) + "/Label");
      SetLabel(label ? &label->Object() : nullptr, waiting ? "..." : SlotText(bindings.Of(action), slot));
    }
  }
}
