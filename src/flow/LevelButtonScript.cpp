/*
 * Opens or blocks a level button by comparing its level number with the stored progress, and
 * passes a click on to the menu manager.
 */
#include "flow/LevelButtonScript.h"

#include "flow/MenuManager.h"
#include "flow/StoredKeys.h"
#include "platform/core/Runtime.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/UILabel.h"

void LevelButtonScript::Describe(fl::ClassBuilder<LevelButtonScript>& c) {
  c.Field("LevelName", &LevelButtonScript::LevelName)
      .Field("Lock", &LevelButtonScript::Lock)
      .Field("Label", &LevelButtonScript::Label)
      .Method("LoadLevel", &LevelButtonScript::LoadLevel);
}

void LevelButtonScript::Start() {
  if (auto* label = Label ? Label->GetComponent<fl::UILabel>() : nullptr)
    label->SetText(std::to_string(LevelName));
  UnlockTest();
}

// Progress may have risen while the button was hidden, so it is compared again each time.
void LevelButtonScript::OnEnable() { UnlockTest(); }

void LevelButtonScript::UnlockTest() {
  // With 5 stored, buttons up to 5 open. A higher one is left as it was: this method never locks.
  if (Rt().Store().GetInt(keys::kLevelMax, 0) >= LevelName) {
    if (auto* lock = Lock.Get()) lock->SetActive(false);
    LevelLocked = false;
  }
}

void LevelButtonScript::LoadLevel() {
  if (LevelLocked) return;
  if (MenuManager* m = MenuManager::Instance.Get())
    m->LoadLevel(LevelName);
  else
    Rt().Log().Warning("no menu manager in this scene");
}
