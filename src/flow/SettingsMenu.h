#pragma once
// The settings screen of the main menu and its controls page. Its buttons call the operations
// below by name; every change takes effect at once and is saved (through the SettingsService).
// The value labels show the current settings whenever the screen comes up or a value changes.

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"

namespace fl {
class Settings;
}
class SettingsService;

class SettingsMenu : public fl::Behaviour {
  FL_COMPONENT(SettingsMenu)

 public:
  static void Describe(fl::ClassBuilder<SettingsMenu>& c);
  static constexpr float kVolumeStep = 0.1f;
  static constexpr float kTiltStep = 0.25f;

  fl::Ref<fl::SceneObject> mainMenu;
  fl::Ref<fl::SceneObject> settingsPage;
  fl::Ref<fl::SceneObject> controlsPage;
  fl::Ref<fl::SceneObject> musicValue;
  fl::Ref<fl::SceneObject> effectsValue;
  fl::Ref<fl::SceneObject> fullscreenValue;
  fl::Ref<fl::SceneObject> windowSizeValue;
  fl::Ref<fl::SceneObject> touchValue;
  fl::Ref<fl::SceneObject> tiltValue;
  fl::Ref<fl::SceneObject> ghostValue;
  // Where Close goes back to when the screen was opened over another one.
  fl::Ref<fl::SceneObject> backTo;

  void OnEnable() override;

  // Screens.
  void Open();   // from the main menu
  void Close();  // back to the main menu, or to the screen it was opened over
  // Opens over another screen (the pause panel of a ride): closing shows that one again.
  void OpenOver(fl::SceneObject* back);
  void ShowControls();  // the controls page
  void HideControls();  // back to the settings page
  // Values.
  void MusicUp();
  void MusicDown();
  void EffectsUp();
  void EffectsDown();
  void ToggleFullscreen();
  void NextWindowSize();
  void ToggleTouch();
  void ToggleGhost();
  void TiltUp();
  void TiltDown();
  void ResetDefaults();

  // The window sizes the screen offers, smallest first.
  static constexpr int kSizes[][2] = {{960, 540}, {1280, 720}, {1600, 900}, {1920, 1080}};

 private:
  SettingsService& Service();
  void Edit(void (*edit)(fl::Settings&));
  void Refresh();
};
