#include "flow/PausePanel.h"

#include "course/Checkpoint.h"
#include "flow/LevelPlacer.h"
#include "flow/LevelSelectButtonPress.h"
#include "flow/MenuManager.h"
#include "flow/SettingsMenu.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/ui/UIWidget.h"
#include "riding/Autopilot.h"
#include "riding/Motorcycle_Controller.h"

void PausePanel::Describe(fl::ClassBuilder<PausePanel>& c) {
  c.Field("panel", &PausePanel::panel)
      .Field("backdrop", &PausePanel::backdrop)
      .Field("backdropTop", &PausePanel::backdropTop)
      .Field("backdropMargin", &PausePanel::backdropMargin)
      .Field("resumeButton", &PausePanel::resumeButton)
      .Field("restartButton", &PausePanel::restartButton)
      .Field("checkpointButton", &PausePanel::checkpointButton)
      .Field("levelsButton", &PausePanel::levelsButton)
      .Field("settingsButton", &PausePanel::settingsButton)
      .Field("pauseButton", &PausePanel::pauseButton)
      .Field("menuButton", &PausePanel::menuButton)
      .Field("hudRestartButton", &PausePanel::hudRestartButton)
      .Field("firstButtonY", &PausePanel::firstButtonY)
      .Field("buttonStep", &PausePanel::buttonStep)
      .Field("levelSelectScene", &PausePanel::levelSelectScene)
      .Method("Pause", &PausePanel::Pause)
      .Method("Resume", &PausePanel::Resume)
      .Method("Restart", &PausePanel::Restart)
      .Method("LastCheckpoint", &PausePanel::LastCheckpoint)
      .Method("Levels", &PausePanel::Levels)
      .Method("Settings", &PausePanel::Settings);
}

namespace {

void Show(const fl::Ref<fl::SceneObject>& o, bool on) {
  if (fl::SceneObject* obj = o.Get()) obj->SetActive(on);
}

SettingsMenu* SettingsScreen(fl::Runtime& rt) {
  for (SettingsMenu* s : rt.FindObjectsOfType<SettingsMenu>(true)) return s;
  return nullptr;
}

}  // namespace

bool PausePanel::Showing() const { return holding_ && panel && panel->ActiveSelf(); }

bool PausePanel::AnyHolding(const fl::Runtime& rt) {
  for (PausePanel* p : rt.FindObjectsOfType<PausePanel>())
    if (p->Holding()) return true;
  return false;
}

Motorcycle_Controller* PausePanel::RideUnderWay() const {
  fl::Runtime& rt = Rt();
  // The autopilot's rides are proofs and measurements: nothing stops them.
  if (rt.Module<Autopilot>()) return nullptr;
  if (CourseRider::crash || CourseRider::crashed || !CourseRider::isControllable) return nullptr;
  Motorcycle_Controller* bike = rt.FindObjectOfType<Motorcycle_Controller>();
  return bike && bike->IsActiveAndEnabled() ? bike : nullptr;
}

void PausePanel::Update() {
  fl::Runtime& rt = Rt();
  const fl::Input& in = rt.GetInput();
  const bool asked = in.GetKeyDown(fl::KeyCode::P) || in.GetJoystickButtonDown(kStartButton);
  if (holding_) {
    // P and Start take the panel away again; over the settings screen they wait for it to close.
    if (asked && Showing()) Resume();
    return;
  }
  // The clock stopped under a running ride (the window lost its focus): the panel shows, so the
  // ride waits for the player when the window comes back.
  if (asked || rt.Paused()) Pause();
}

void PausePanel::Pause() {
  if (holding_) return;
  if (Motorcycle_Controller* bike = RideUnderWay()) Hold(*bike);
}

void PausePanel::Hold(Motorcycle_Controller& bike) {
  fl::Runtime& rt = Rt();
  holding_ = true;
  rt.SetPaused(kPauseReason, true);
  bike.HoldInputs(true);
  int i = 0;
  for (const fl::Ref<fl::SceneObject>* b : {&pauseButton, &menuButton, &hudRestartButton}) {
    hudShown_[i++] = *b && (*b)->ActiveSelf();
    Show(*b, false);
  }
  Show(checkpointButton, static_cast<bool>(Checkpoint::lastPoint));
  Show(settingsButton, SettingsScreen(rt) != nullptr);
  Show(panel, true);
  Arrange();
  rt.Log().Info("pause: the ride is paused");
}

void PausePanel::Arrange() {
  // The visible buttons stand in one column from the top, each with its label.
  float y = firstButtonY;
  for (const fl::Ref<fl::SceneObject>* b :
       {&resumeButton, &restartButton, &checkpointButton, &levelsButton, &settingsButton}) {
    fl::SceneObject* button = b->Get();
    if (!button || !button->ActiveSelf()) continue;
    for (fl::UIWidget* w : button->GetComponents<fl::UIWidget>()) w->offset.y = y;
    const fl::Transform& t = button->GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i)
      for (fl::UIWidget* w : t.GetChild(i)->Object().GetComponents<fl::UIWidget>()) w->offset.y = y;
    y -= buttonStep;
  }
  if (fl::UIWidget* plate = backdrop ? backdrop->GetComponent<fl::UIWidget>() : nullptr) {
    const float bottom = y + buttonStep - backdropMargin;
    plate->size.y = backdropTop - bottom;
    plate->offset.y = (backdropTop + bottom) / 2;
  }
}

void PausePanel::Release() {
  if (!holding_) return;
  fl::Runtime& rt = Rt();
  holding_ = false;
  rt.SetPaused(kPauseReason, false);
  for (Motorcycle_Controller* bike : rt.FindObjectsOfType<Motorcycle_Controller>(true))
    if (bike->InputsHeld()) bike->HoldInputs(false);
  Show(panel, false);
  int i = 0;
  for (const fl::Ref<fl::SceneObject>* b : {&pauseButton, &menuButton, &hudRestartButton})
    if (hudShown_[i++]) Show(*b, true);
}

void PausePanel::OnDisable() {
  // The HUD goes (a restart, the level select, another scene): the ride it held goes with it,
  // and the clock must not stay stopped.
  if (holding_) {
    holding_ = false;
    Rt().SetPaused(kPauseReason, false);
    for (Motorcycle_Controller* bike : Rt().FindObjectsOfType<Motorcycle_Controller>(true))
      if (bike->InputsHeld()) bike->HoldInputs(false);
  }
}

void PausePanel::Resume() {
  if (!holding_) return;
  Release();
  Rt().Log().Info("pause: the ride goes on");
}

void PausePanel::Restart() {
  if (!holding_) return;
  fl::Runtime& rt = Rt();
  Release();
  // As R after a crash: the placed level starts again, or the scene loads again.
  CourseRider::score = 0;
  if (MenuManager* menu = MenuManager::Instance.Get();
      menu && !menu->PlacedLevelName().empty() && menu->PlacedLevelName().find('(') != std::string::npos) {
    menu->Restart();
  } else {
    rt.LoadScene(rt.ActiveSceneIndex());
  }
}

void PausePanel::LastCheckpoint() {
  if (!holding_ || !Checkpoint::lastPoint) return;
  fl::Runtime& rt = Rt();
  Motorcycle_Controller* old = RideUnderWay();
  Release();
  // As C after a crash: a fresh bike at the checkpoint, and the old one goes.
  Checkpoint::Reset();
  if (old) rt.Destroy(&old->Object());
}

void PausePanel::Levels() {
  if (!holding_) return;
  fl::Runtime& rt = Rt();
  Release();
  MenuManager* menu = MenuManager::Instance.Get();
  if (menu && menu->_LevelSelect) {
    // As the HUD's menu button: the bike and the HUD go, the level select comes.
    if (auto* press = Object().GetComponent<LevelSelectButtonPress>()) {
      press->ButtonPress();
    } else {
      menu->LoadLevelSelect();
    }
    return;
  }
  // This scene has no level select of the menus (the level runner, the classic screens): the
  // scene of one shows instead, and a level given on the command line is not put in play again.
  if (LevelPlacer* placer = rt.Module<LevelPlacer>()) placer->LeaveForLevelSelect(levelSelectScene == 0);
  rt.LoadScene(levelSelectScene);
}

void PausePanel::Settings() {
  if (!holding_) return;
  SettingsMenu* settings = SettingsScreen(Rt());
  if (!settings) return;
  // The ride stays paused under the settings screen; closing it brings the panel back.
  Show(panel, false);
  settings->OpenOver(panel.Get());
}
