/*
 * Keeps one copy of the settings and pushes it out to the modules that act on it. Each change is
 * made on that copy, clamped, applied and then saved, in that order.
 */
#include "flow/SettingsService.h"

#include "platform/audio/AudioMixer.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/render/Display.h"
#include "timetrial/GhostRace.h"

SettingsService::SettingsService(fl::Runtime& rt, fl::Settings settings, std::filesystem::path file)
    : rt_(rt), settings_(settings), file_(std::move(file)) {
  // Values from the file may be out of range. Nothing takes effect until Apply is called.
  settings_.Clamp();
}

void SettingsService::Change(const std::function<void(fl::Settings&)>& edit) {
  edit(settings_);
  settings_.Clamp();
  Apply();
  // A failed save leaves the change in effect; saved_ counts successful writes only.
  if (!file_.empty() && settings_.Save(file_, &rt_.Log())) ++saved_;
}

void SettingsService::Apply(bool windowSize) {
  if (fl::AudioMixer* mixer = rt_.Module<fl::AudioMixer>()) {
    mixer->SetGroupVolume(fl::AudioGroup::Music, settings_.musicVolume);
    mixer->SetGroupVolume(fl::AudioGroup::Effects, settings_.effectsVolume);
  }
  if (fl::Display* display = rt_.Module<fl::Display>()) {
    display->SetFullscreen(settings_.fullscreen);
    // The stored size is not sent while fullscreen is on.
    if (!settings_.fullscreen && windowSize)
      display->SetWindowSize(settings_.windowWidth, settings_.windowHeight);
  }
  rt_.GetInput().SetTouchSupported(settings_.touchControls);
  rt_.GetInput().SetTiltScale(settings_.tiltSensitivity);
  rt_.GetInput().SetBindings(settings_.bindings);
  if (GhostRace* ghost = rt_.Module<GhostRace>()) ghost->SetShown(settings_.ghost);
}

SettingsService& AddSettingsService(fl::Runtime& rt, const fl::Settings& settings,
                                    const std::filesystem::path& file, bool sizeGiven) {
  SettingsService* s = rt.Module<SettingsService>();
  // If the service already exists, the settings and file passed in are ignored and its own are
  // applied again.
  if (!s) s = rt.AddModule(std::make_unique<SettingsService>(rt, settings, file));
  s->Apply(/*windowSize=*/!sizeGiven);
  return *s;
}
