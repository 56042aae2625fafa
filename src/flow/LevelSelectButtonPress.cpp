/*
 * Takes the player out of a running level, or restarts it, by clearing the riding objects and
 * handing the rest to the menu manager, found through its static instance.
 */
#include "flow/LevelSelectButtonPress.h"

#include "flow/MenuManager.h"
#include "platform/core/Runtime.h"
#include "riding/Motorcycle_Controller.h"

void LevelSelectButtonPress::Describe(fl::ClassBuilder<LevelSelectButtonPress>& c) {
  c.Method("ButtonPress", &LevelSelectButtonPress::ButtonPress)
      .Method("RestartPress", &LevelSelectButtonPress::RestartPress);
}

namespace {
MenuManager* Manager(fl::Runtime& rt) {
  MenuManager* m = MenuManager::Instance.Get();
  if (!m) rt.Log().Warning("no menu manager in this scene");
  return m;
}
}  // namespace

void LevelSelectButtonPress::ButtonPress() {
  fl::Runtime& rt = Rt();
  if (fl::SceneObject* hud = rt.Find("InGameGUI")) hud->SetActive(false);
  if (fl::SceneObject* moto = rt.Find("Motorcycle")) {
    // The controls object is reached through the bike, so it has to be switched off before the
    // bike is destroyed.
    if (auto* bike = moto->GetComponent<Motorcycle_Controller>(); bike && bike->MobileControls)
      bike->MobileControls->SetActive(false);
    rt.Destroy(moto);
  }
  if (MenuManager* m = Manager(rt)) m->LoadLevelSelect();
}

void LevelSelectButtonPress::RestartPress() {
  if (MenuManager* m = Manager(Rt())) m->Restart();
}
