/*
 * Backs the buttons of the menu with three methods that Describe publishes by name; two of them
 * load a scene and the third only switches an object on.
 */
#include "screens/inGameMenuManagerNew.h"

#include "platform/core/Runtime.h"
#include "screens/inGameMenuManager.h"

void inGameMenuManagerNew::Describe(fl::ClassBuilder<inGameMenuManagerNew>& c) {
  c.Field("WinScreen", &inGameMenuManagerNew::WinScreen)
      .Field("WinScreenLastLevel", &inGameMenuManagerNew::WinScreenLastLevel)
      .Field("RestartScreen", &inGameMenuManagerNew::RestartScreen)
      .Field("MenuBackground", &inGameMenuManagerNew::MenuBackground)
      .Field("LevelSelect", &inGameMenuManagerNew::LevelSelect)
      .Method("LoadLevelSelectScreen", &inGameMenuManagerNew::LoadLevelSelectScreen)
      .Method("Restart", &inGameMenuManagerNew::Restart)
      .Method("LoadNextLevel", &inGameMenuManagerNew::LoadNextLevel);
}

void inGameMenuManagerNew::LoadLevelSelectScreen() {
  // The running level stays loaded behind the object shown; with no object set the call does
  // nothing.
  if (fl::SceneObject* o = LevelSelect.Get()) o->SetActive(true);
}

void inGameMenuManagerNew::Restart() { Rt().LoadScene(Rt().ActiveSceneIndex()); }

void inGameMenuManagerNew::LoadNextLevel() {
  // Takes the rule from the older manager so that both menus agree: 19 leads to 20, and 20 to 1.
  Rt().LoadScene(inGameMenuManager::NextLevelTarget(Rt().ActiveSceneIndex()));
}
