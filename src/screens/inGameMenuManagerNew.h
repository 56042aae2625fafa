#pragma once
// The menu holder of the newer in-game layout: its buttons show the level-select object,
// restart the level or go on to the next one.

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"

class inGameMenuManagerNew : public fl::Behaviour {
  FL_COMPONENT(inGameMenuManagerNew)

 public:
  static void Describe(fl::ClassBuilder<inGameMenuManagerNew>& c);

  fl::Ref<fl::SceneObject> WinScreen;
  fl::Ref<fl::SceneObject> WinScreenLastLevel;
  fl::Ref<fl::SceneObject> RestartScreen;
  fl::Ref<fl::SceneObject> MenuBackground;
  fl::Ref<fl::SceneObject> LevelSelect;

  void LoadLevelSelectScreen();
  // Reloads the running level.
  void Restart();
  // Loads the next level's scene (level 1 after the last).
  void LoadNextLevel();
};
