#pragma once
// The single-scene screens: main menu, the three-page level select, the load, game-over and
// win screens, and the one placed level. Switches between them, places, restarts and advances
// the twenty levels, remembers first play, gives the ad manager its interstitial
// opportunities, pauses and resumes the moving obstacles, and answers the escape key.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"

class MenuManager : public fl::Behaviour {
  FL_COMPONENT(MenuManager)

 public:
  static void Describe(fl::ClassBuilder<MenuManager>& c);

  static fl::Ref<MenuManager> Instance;
  int LevelPage = 1;
  fl::Ref<fl::SceneObject> LevelPage1, LevelPage2, LevelPage3;
  fl::Ref<fl::SceneObject> _MainMenu;
  fl::Ref<fl::SceneObject> _LevelSelect;
  fl::Ref<fl::SceneObject> _LoadScreen;
  fl::Ref<fl::SceneObject> _GameOverScreen;
  fl::Ref<fl::SceneObject> _WinScreen;
  int _LevelNumber = 0;
  // The paid edition's store page, opened by the premium button.
  std::string premiumLink;

  void Awake() override;
  void Start() override;
  void Update() override;

  void LoadLevelSelect();
  void NextPage();
  void LastPage();
  void AdjustLevelSelection();
  void LoadLevel(int levelNumber);
  // The level select's choice buttons: green while their choice is on.
  fl::Ref<fl::SceneObject> _ShowMeButton, _RaceProofButton;

  // What the level select's buttons do next: ride the level (the default), watch its proof ride
  // ("SHOW ME"), or race the proof ride's ghost. A toggle turns its choice on, or back to riding.
  void ChooseRide();
  void ChooseShowMe();
  void ChooseRaceProof();
  void ToggleShowMe();
  void ToggleRaceProof();
  // A level button: the level is ridden, raced, or its proof ride watched, as chosen.
  void PressLevel(int levelNumber);
  void Restart();
  void LoadNextLevel();
  void Crashed();
  void Finished();
  void ResetZPX();
  void PremiumLink();

  int PlayFirstTimeAtStart() const { return PlayFirstTime; }
  // The name of the placed level's object ("Level3(Clone)"), or empty.
  std::string PlacedLevelName() const;

  static std::string TemplateName(int levelNumber) { return "Level" + std::to_string(levelNumber); }

 private:
  void SetSplinesPaused(bool paused);
  void Choose(int choice);
  void InterstitialOpportunity();
  // Replaces the placed level by a fresh copy of a template; false (and nothing changed) when
  // the template cannot be placed.
  bool PlaceLevel(const std::string& templateName);
  static void SetActive(const fl::Ref<fl::SceneObject>& o, bool on);

  int PlayFirstTime = 0;
};
