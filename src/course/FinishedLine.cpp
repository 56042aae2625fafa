/*
 * Reacts to a collider only if a bike is found at or above it, so loose props crossing the line do
 * nothing. It then takes control from the player, locks the rear wheel, stores the progress and
 * reports the win to the GUI by message. The flags it sets are static and shared with the rest of
 * the course.
 */
#include "course/FinishedLine.h"

#include "course/BodyTrigger.h"
#include "flow/MenuManager.h"
#include "flow/StoredKeys.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/store/KeyValueStore.h"
#include "riding/Motorcycle_Controller.h"

void FinishedLine::Describe(fl::ClassBuilder<FinishedLine>& c) {
  c.Method("DisableGUI", &FinishedLine::DisableGUI);
}

namespace {
// Starts at the object itself and climbs to the root, so a nested part finds its bike at any
// depth; the nearest one wins.
Motorcycle_Controller* BikeAbove(fl::SceneObject& o) {
  for (fl::Transform* t = &o.GetTransform(); t; t = t->Parent())
    if (auto* bike = t->Object().GetComponent<Motorcycle_Controller>()) return bike;
  return nullptr;
}
}  // namespace

void FinishedLine::OnTriggerEnter(fl::Collider& other) {
  Motorcycle_Controller* bike = BikeAbove(other.Object());
  if (!bike) return;
  fl::Runtime& rt = Rt();
  rt.Log().Info("Level Complete");
  BodyTrigger::finish = true;
  if (auto* mc = bike->MobileControls.Get()) mc->SetActive(false);
  Motorcycle_Controller::isControllable = false;
  if (auto* wheel = bike->rearWheel.Get()) wheel->SetRotationLocked(true);
  // The progress comes from the menu's level number; without a menu manager it stays as it is.
  if (MenuManager* menu = MenuManager::Instance.Get()) {
    int next = menu->_LevelNumber + 1;
    // Finishing level 4 stores 5 only over a lower number, so replaying an early level never
    // lowers the progress, and a second part crossing finds 5 already there.
    if (rt.Store().GetInt(keys::kLevelMax, 0) < next) rt.Store().SetInt(keys::kLevelMax, next);
  } else {
    rt.Log().Warning("finish line: no menu manager, so the progress is left as it is");
  }
  rt.Store().Save();
  if (fl::SceneObject* gui = rt.Find("GUI")) rt.SendMessage(*gui, "Finished");
  DisableGUI();
  rt.Log().Info("LevelCompleted");
}

void FinishedLine::DisableGUI() {
  if (fl::SceneObject* hud = Rt().Find("InGameGUI")) hud->SetActive(false);
}
