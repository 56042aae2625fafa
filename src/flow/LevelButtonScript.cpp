/*
 * Keeps a level button in step with the stored progress and either starts its level or explains
 * the lock. UnlockTest reads the store and caches the answer in LevelLocked, which decides the
 * picture's tint and what LoadLevel does. The shake begun by a locked press advances only through
 * Update.
 */
#include "flow/LevelButtonScript.h"

#include "flow/MenuManager.h"
#include "flow/Progress.h"
#include "platform/core/Runtime.h"
#include "platform/render/PopupText.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITexture.h"

void LevelButtonScript::Describe(fl::ClassBuilder<LevelButtonScript>& c) {
  c.Field("LevelName", &LevelButtonScript::LevelName)
      .Field("Lock", &LevelButtonScript::Lock)
      .Field("Label", &LevelButtonScript::Label)
      .Field("Message", &LevelButtonScript::Message)
      .Field("Picture", &LevelButtonScript::Picture)
      .Method("LoadLevel", &LevelButtonScript::LoadLevel);
}

void LevelButtonScript::Start() {
  if (auto* label = Label ? Label->GetComponent<fl::UILabel>() : nullptr)
    label->SetText(std::to_string(LevelName));
  UnlockTest();
}

void LevelButtonScript::OnEnable() { UnlockTest(); }

// Works in one direction: LevelLocked starts true and is only ever cleared here. Testing on each
// enable lets a button open when its page is shown again after progress was made.
void LevelButtonScript::UnlockTest() {
  if (Progress(Rt().Store()).IsOpen(LevelName)) {
    if (auto* lock = Lock.Get()) lock->SetActive(false);
    LevelLocked = false;
  }
  ShowPicture();
}

void LevelButtonScript::ShowPicture() {
  fl::SceneObject* picture = Picture.Get();
  auto* texture = picture ? picture->GetComponent<fl::UITexture>() : nullptr;
  if (!texture) return;
  // A locked level's picture is a dark glimpse under the lock.
  texture->SetTint(LevelLocked ? fl::Color32{70, 76, 92, 255} : fl::Color32{255, 255, 255, 255});
}

// Comparing the text leaves a pop-up alone when it is showing some other message.
void LevelButtonScript::OnDisable() {
  shake.Stop();
  // Its page is going: what it said about its level goes with it.
  if (fl::SceneObject* m = Message.Get())
    if (auto* popup = m->GetComponent<fl::PopupText>();
        popup && popup->Showing() && popup->Text() == LockedText(LevelName))
      popup->Hide();
}

void LevelButtonScript::Update() { shake.Step(Rt().DeltaTime()); }

// An opener of 4 gives "FINISH LEVEL 4 TO OPEN"; zero or less means there is no level to name.
std::string LevelButtonScript::LockedText(int levelNumber) {
  const int opener = Progress::OpenedByFinishing(levelNumber);
  if (opener <= 0) return "LOCKED";
  return "FINISH LEVEL " + std::to_string(opener) + " TO OPEN";
}

void LevelButtonScript::SayLocked() {
  shake.Start(Object());
  if (fl::SceneObject* m = Message.Get())
    if (auto* popup = m->GetComponent<fl::PopupText>()) popup->Show(LockedText(LevelName));
}

// Relies on the cached lock state, so progress made since the last UnlockTest does not count yet.
void LevelButtonScript::LoadLevel() {
  if (LevelLocked) {
    SayLocked();
    return;
  }
  // Ridden, raced or watched, as the level select's choice says.
  if (MenuManager* m = MenuManager::Instance.Get())
    m->PressLevel(LevelName);
  else
    Rt().Log().Warning("no menu manager in this scene");
}
