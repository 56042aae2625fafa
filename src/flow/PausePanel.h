#pragma once
// The pause of a ride, on the head-up display. P, the game controller's Start button or the
// HUD's pause button stop the game clock and the physics and show the panel: Resume, Restart,
// Last checkpoint (once one has been passed), Levels and Settings. When the clock stops for
// another reason while a ride is under way (the window lost its focus), the panel shows too,
// and the ride stays paused until the player resumes it. While the panel holds the ride, the
// bike reads none of the player's keys, taps or tilt.
//
// A scene without a level select of the menu manager (the level runner, the classic screens)
// leaves for the scene levelSelectScene, the main scene's level select by default; a scene
// without a settings screen hides Settings. The autopilot's rides never pause.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"

class Motorcycle_Controller;

class PausePanel : public fl::Behaviour {
  FL_COMPONENT(PausePanel)

 public:
  static void Describe(fl::ClassBuilder<PausePanel>& c);

  // The pause reason the panel holds on the runtime while it shows.
  static constexpr const char* kPauseReason = "pause panel";
  // The controller's Start button, as its joystick number.
  static constexpr int kStartButton = 7;

  fl::Ref<fl::SceneObject> panel;
  // The plate behind the heading and the buttons: its bottom follows the last button shown.
  fl::Ref<fl::SceneObject> backdrop;
  float backdropTop = 230;
  float backdropMargin = 60;
  // The panel's buttons, top to bottom; the hidden ones leave no gap.
  fl::Ref<fl::SceneObject> resumeButton, restartButton, checkpointButton, levelsButton, settingsButton;
  // The HUD's own buttons, put away while the panel shows so the menu focus walks the panel only.
  fl::Ref<fl::SceneObject> pauseButton, menuButton, hudRestartButton;
  float firstButtonY = 110;
  float buttonStep = 72;
  // Where Levels goes from a scene whose menu manager has no level select.
  int levelSelectScene = 0;

  void Update() override;
  void OnDisable() override;

  // The panel's buttons and the HUD's pause button.
  void Pause();
  void Resume();
  void Restart();
  void LastCheckpoint();
  void Levels();
  void Settings();

  // Whether the panel holds the ride (also while the settings screen is open over it).
  bool Holding() const { return holding_; }
  bool Showing() const;
  // Whether any pause panel of the runtime holds its ride: the menus are up then.
  static bool AnyHolding(const fl::Runtime& rt);

 private:
  // The live bike of a ride under way (not crashed, not finished), or nullptr.
  Motorcycle_Controller* RideUnderWay() const;
  void Hold(Motorcycle_Controller& bike);
  // Lets the ride go on: the panel and the pause go, the HUD's buttons come back.
  void Release();
  void Arrange();

  bool holding_ = false;
  // The HUD's buttons that were showing when the panel put them away.
  bool hudShown_[3] = {};
};
