/*
 * Turns button presses on the settings screen into changes of the stored settings, and shows the
 * result in the labels. A value button goes through Edit, which hands a small change to the
 * SettingsService and then has Refresh read the values back. The screen buttons only switch
 * objects on and off. OpenOver and Close share backTo, which decides where closing leads.
 */
#include "flow/SettingsMenu.h"

#include <cmath>
#include <cstdio>

#include "flow/SettingsService.h"
#include "platform/core/Runtime.h"
#include "platform/ui/UILabel.h"

namespace {

// An unset reference or an object without a UILabel is skipped, so a scene may leave out a value
// label.
void SetLabel(const fl::Ref<fl::SceneObject>& object, const std::string& text) {
  if (auto* label = object ? object->GetComponent<fl::UILabel>() : nullptr) label->SetText(text);
}

// Rounds for display only: a hand-set 0.456 shows as 46% and stays 0.456 in the settings.
std::string Percent(float v) { return std::to_string(static_cast<int>(std::lround(v * 100))) + "%"; }

// Steps round to the step so repeated presses land on whole tenths, not 0.30000001.
float Step(float v, float step, int dir) { return std::round(v / step + static_cast<float>(dir)) * step; }

}  // namespace

// Buttons call these operations by the names given here, so a renamed string must be changed in
// the scene data too. backTo is left out because OpenOver sets it from code.
void SettingsMenu::Describe(fl::ClassBuilder<SettingsMenu>& c) {
  c.Field("mainMenu", &SettingsMenu::mainMenu)
      .Field("settingsPage", &SettingsMenu::settingsPage)
      .Field("controlsPage", &SettingsMenu::controlsPage)
      .Field("musicValue", &SettingsMenu::musicValue)
      .Field("effectsValue", &SettingsMenu::effectsValue)
      .Field("fullscreenValue", &SettingsMenu::fullscreenValue)
      .Field("windowSizeValue", &SettingsMenu::windowSizeValue)
      .Field("touchValue", &SettingsMenu::touchValue)
      .Field("ghostValue", &SettingsMenu::ghostValue)
      .Field("tiltValue", &SettingsMenu::tiltValue)
      .Method("Open", &SettingsMenu::Open)
      .Method("Close", &SettingsMenu::Close)
      .Method("ShowControls", &SettingsMenu::ShowControls)
      .Method("HideControls", &SettingsMenu::HideControls)
      .Method("MusicUp", &SettingsMenu::MusicUp)
      .Method("MusicDown", &SettingsMenu::MusicDown)
      .Method("EffectsUp", &SettingsMenu::EffectsUp)
      .Method("EffectsDown", &SettingsMenu::EffectsDown)
      .Method("ToggleFullscreen", &SettingsMenu::ToggleFullscreen)
      .Method("NextWindowSize", &SettingsMenu::NextWindowSize)
      .Method("ToggleTouch", &SettingsMenu::ToggleTouch)
      .Method("ToggleGhost", &SettingsMenu::ToggleGhost)
      .Method("TiltUp", &SettingsMenu::TiltUp)
      .Method("TiltDown", &SettingsMenu::TiltDown)
      .Method("ResetDefaults", &SettingsMenu::ResetDefaults);
}

SettingsService& SettingsMenu::Service() {
  // A game put together without the service (a test scene) still gets working buttons; the
  // changes then last for this run only.
  if (SettingsService* s = Rt().Module<SettingsService>()) return *s;
  // The empty path is what keeps Change from saving. The service is added to the runtime, so the
  // next call finds it and earlier changes are kept.
  return AddSettingsService(Rt(), fl::Settings{}, {});
}

void SettingsMenu::OnEnable() { Refresh(); }

void SettingsMenu::Open() {
  // Without this, a target left by an earlier OpenOver would send Close there instead of to the
  // main menu.
  backTo.Reset();
  if (auto* m = mainMenu.Get()) m->SetActive(false);
  if (auto* c = controlsPage.Get()) c->SetActive(false);
  if (auto* p = settingsPage.Get()) p->SetActive(true);
  Object().SetActive(true);
  Refresh();
}

void SettingsMenu::OpenOver(fl::SceneObject* back) {
  Open();
  // Must follow Open, which clears backTo. The screen passed in is not hidden here.
  backTo = back;
}

void SettingsMenu::Close() {
  Object().SetActive(false);
  if (fl::SceneObject* back = backTo.Get()) {
    // The pointer is already held in back, so the reference can be cleared first; the next plain
    // Open and Close then end at the main menu.
    backTo.Reset();
    back->SetActive(true);
    return;
  }
  if (auto* m = mainMenu.Get()) m->SetActive(true);
}

void SettingsMenu::ShowControls() {
  if (auto* p = settingsPage.Get()) p->SetActive(false);
  if (auto* c = controlsPage.Get()) c->SetActive(true);
}

void SettingsMenu::HideControls() {
  if (auto* c = controlsPage.Get()) c->SetActive(false);
  if (auto* p = settingsPage.Get()) p->SetActive(true);
  Refresh();
}

// Refresh runs after Change so that the labels show the value as clamped, not as requested. The
// parameter is a plain function pointer, so an edit cannot capture anything.
void SettingsMenu::Edit(void (*edit)(fl::Settings&)) {
  Service().Change(edit);
  Refresh();
}

void SettingsMenu::MusicUp() {
  // Step has no limits of its own; Change clamps afterwards. From 0.72, 7.2 + 1 rounds to 8 and
  // gives 0.8.
  Edit([](fl::Settings& s) { s.musicVolume = Step(s.musicVolume, kVolumeStep, 1); });
}
void SettingsMenu::MusicDown() {
  Edit([](fl::Settings& s) { s.musicVolume = Step(s.musicVolume, kVolumeStep, -1); });
}
void SettingsMenu::EffectsUp() {
  Edit([](fl::Settings& s) { s.effectsVolume = Step(s.effectsVolume, kVolumeStep, 1); });
}
void SettingsMenu::EffectsDown() {
  Edit([](fl::Settings& s) { s.effectsVolume = Step(s.effectsVolume, kVolumeStep, -1); });
}
void SettingsMenu::ToggleFullscreen() {
  Edit([](fl::Settings& s) { s.fullscreen = !s.fullscreen; });
}
void SettingsMenu::ToggleTouch() {
  Edit([](fl::Settings& s) { s.touchControls = !s.touchControls; });
}
void SettingsMenu::ToggleGhost() {
  Edit([](fl::Settings& s) { s.ghost = !s.ghost; });
}
void SettingsMenu::TiltUp() {
  // Steps in quarters: 1.0 is 4 steps, so one press gives 5 steps, or 1.25.
  Edit([](fl::Settings& s) { s.tiltSensitivity = Step(s.tiltSensitivity, kTiltStep, 1); });
}
void SettingsMenu::TiltDown() {
  Edit([](fl::Settings& s) { s.tiltSensitivity = Step(s.tiltSensitivity, kTiltStep, -1); });
}
void SettingsMenu::ResetDefaults() {
  // The controls page has its own reset: the keys the player chose stay.
  Edit([](fl::Settings& s) {
    fl::Settings defaults;
    // Copied before the assignment below overwrites s, or the player's bindings would be lost.
    defaults.bindings = s.bindings;
    s = defaults;
  });
}

void SettingsMenu::NextWindowSize() {
  Edit([](fl::Settings& s) {
    // The next offered size larger than the current one, wrapping to the smallest; a size set
    // by hand in the file moves on to the next offered one.
    for (const auto& size : kSizes) {
      // Width decides first and height breaks a tie, which relies on kSizes being sorted: 1280 x
      // 600 moves to 1280 x 720, but 1280 x 800 moves to 1600 x 900.
      if (size[0] > s.windowWidth || (size[0] == s.windowWidth && size[1] > s.windowHeight)) {
        s.windowWidth = size[0];
        s.windowHeight = size[1];
        return;
      }
    }
    // Reached when no offered size is larger, as from 1920 x 1080, which goes to 960 x 540.
    s.windowWidth = kSizes[0][0];
    s.windowHeight = kSizes[0][1];
  });
}

void SettingsMenu::Refresh() {
  const fl::Settings& s = Service().Current();
  SetLabel(musicValue, Percent(s.musicVolume));
  SetLabel(effectsValue, Percent(s.effectsVolume));
  SetLabel(fullscreenValue, s.fullscreen ? "ON" : "OFF");
  SetLabel(windowSizeValue, std::to_string(s.windowWidth) + " x " + std::to_string(s.windowHeight));
  SetLabel(touchValue, s.touchControls ? "ON" : "OFF");
  SetLabel(ghostValue, s.ghost ? "ON" : "OFF");
  char tilt[16];
  std::snprintf(tilt, sizeof tilt, "%.2fx", static_cast<double>(s.tiltSensitivity));
  SetLabel(tiltValue, tilt);
}
