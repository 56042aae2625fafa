/*
 * Runs the menus and the play inside one scene by switching screen objects on and off and by
 * swapping the object tagged Level. Level buttons enter through PressLevel, which either hands the
 * level to ProofRides to be watched or goes on to LoadLevel; that, Restart and LoadNextLevel meet
 * in PlaceLevel, which clears the old level and stray bikes before it instantiates the template.
 * _LevelNumber carries the level between calls, so LoadNextLevel counts on from the last one
 * loaded or watched. First-play marks and the chosen page go to the key-value store.
 */
#include "flow/MenuManager.h"

#include "ads/AdmobManager.h"
#include "course/SplineAnimator.h"
#include "flow/Progress.h"
#include "flow/StoredKeys.h"
#include "platform/core/QuitPolicy.h"
#include "platform/core/Runtime.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/input/Input.h"
#include "platform/net/LinkHandler.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/UITexture.h"
#include "promo/ZPX_Manager.h"
#include "riding/Motorcycle_Controller.h"
#include "timetrial/ProofRides.h"

fl::Ref<MenuManager> MenuManager::Instance;

void MenuManager::Describe(fl::ClassBuilder<MenuManager>& c) {
  c.Field("LevelPage", &MenuManager::LevelPage)
      .Field("LevelPage1", &MenuManager::LevelPage1)
      .Field("LevelPage2", &MenuManager::LevelPage2)
      .Field("LevelPage3", &MenuManager::LevelPage3)
      .Field("_MainMenu", &MenuManager::_MainMenu)
      .Field("_LevelSelect", &MenuManager::_LevelSelect)
      .Field("_LoadScreen", &MenuManager::_LoadScreen)
      .Field("_GameOverScreen", &MenuManager::_GameOverScreen)
      .Field("_WinScreen", &MenuManager::_WinScreen)
      .Field("_LevelNumber", &MenuManager::_LevelNumber)
      .Field("premiumLink", &MenuManager::premiumLink)
      .Method("LoadLevelSelect", &MenuManager::LoadLevelSelect)
      .Method("NextPage", &MenuManager::NextPage)
      .Method("LastPage", &MenuManager::LastPage)
      .Method("AdjustLevelSelection", &MenuManager::AdjustLevelSelection)
      .Method("LoadLevel", &MenuManager::LoadLevel)
      .Method("PressLevel", &MenuManager::PressLevel)
      .Method("ChooseRide", &MenuManager::ChooseRide)
      .Method("ChooseShowMe", &MenuManager::ChooseShowMe)
      .Method("ChooseRaceProof", &MenuManager::ChooseRaceProof)
      .Method("ToggleShowMe", &MenuManager::ToggleShowMe)
      .Method("ToggleRaceProof", &MenuManager::ToggleRaceProof)
      .Field("_ShowMeButton", &MenuManager::_ShowMeButton)
      .Field("_RaceProofButton", &MenuManager::_RaceProofButton)
      .Method("Restart", &MenuManager::Restart)
      .Method("LoadNextLevel", &MenuManager::LoadNextLevel)
      .Method("Crashed", &MenuManager::Crashed)
      .Method("Finished", &MenuManager::Finished)
      .Method("ResetZPX", &MenuManager::ResetZPX)
      .Method("PremiumLink", &MenuManager::PremiumLink)
      .State([](fl::Json& out) {
        // The callback captures no object, so it reports whichever manager Instance points at;
        // without one, "instance" is false and the other keys are left out.
        MenuManager* m = Instance.Get();
        out["instance"] = m != nullptr;
        if (!m) return;
        out["_LevelNumber"] = m->_LevelNumber;
        out["LevelPage"] = m->LevelPage;
        fl::Json screens = fl::Json::object();
        auto put = [&](const char* name, const fl::Ref<fl::SceneObject>& o) {
          // A screen that is not set is reported as null, which keeps it apart from false, a
          // hidden one.
          screens[name] = o ? fl::Json(o->ActiveInHierarchy()) : fl::Json(nullptr);
        };
        put("_MainMenu", m->_MainMenu);
        put("_LevelSelect", m->_LevelSelect);
        put("_LoadScreen", m->_LoadScreen);
        put("_GameOverScreen", m->_GameOverScreen);
        put("_WinScreen", m->_WinScreen);
        put("LevelPage1", m->LevelPage1);
        put("LevelPage2", m->LevelPage2);
        put("LevelPage3", m->LevelPage3);
        out["screens"] = screens;
        std::string placed = m->PlacedLevelName();
        out["placedLevel"] = placed.empty() ? fl::Json(nullptr) : fl::Json(placed);
      });
}

// An unset reference is skipped, so callers can switch screens without first checking that the
// scene has them.
void MenuManager::SetActive(const fl::Ref<fl::SceneObject>& o, bool on) {
  if (auto* obj = o.Get()) obj->SetActive(on);
}

void MenuManager::Awake() { Instance = this; }

void MenuManager::Start() {
  fl::KeyValueStore& store = Rt().Store();
  Progress(store).OpenFirstLevelOnFirstStart();
  // A copy from the start of this scene load: LoadLevelSelect writes 1 to the store but leaves the
  // copy as it is, so the new value counts from the next Start.
  PlayFirstTime = store.GetInt(keys::kPlayFirstTime, 0);
  InvokeRepeating("ResetZPX", 5, 5);
}

void MenuManager::Update() {
  if (!Rt().GetInput().GetKeyDown(fl::KeyCode::Escape)) return;
  bool inMenus =
      (_LevelSelect && _LevelSelect->ActiveInHierarchy()) || (_MainMenu && _MainMenu->ActiveInHierarchy());
  // Neither menu is up, as during a ride: escape loads the active scene again rather than
  // quitting.
  if (!inMenus) {
    Rt().LoadScene(Rt().ActiveSceneIndex());
  } else if (fl::GameCanQuitItself()) {
    Rt().Quit();
  } else if (_LevelSelect && _LevelSelect->ActiveInHierarchy()) {
    // A browser page cannot close itself: the level select goes back to the main menu, which stays.
    Rt().LoadScene(Rt().ActiveSceneIndex());
  }
}

void MenuManager::InterstitialOpportunity() { AdmobManager::ShowInterstitialOnInstance(Rt()); }

void MenuManager::LoadLevelSelect() {
  fl::KeyValueStore& store = Rt().Store();
  // The first call finds no key: it stores one, keeps both menus off and goes straight into level
  // 1. Later calls find the key and show the level select; while PlayFirstTime is 0 they also
  // store the first-play mark and offer an interstitial.
  if (store.HasKey(keys::kFirstLoad)) {
    SetActive(_WinScreen, false);
    SetActive(_GameOverScreen, false);
    if (PlayFirstTime != 0) {
      SetActive(_MainMenu, false);
      SetActive(_LevelSelect, true);
      return;
    }
    store.SetInt(keys::kPlayFirstTime, 1);
    SetActive(_MainMenu, false);
    SetActive(_LevelSelect, true);
    InterstitialOpportunity();
    return;
  }
  store.SetInt(keys::kFirstLoad, 1);
  SetActive(_MainMenu, false);
  SetActive(_LevelSelect, false);
  InterstitialOpportunity();
  LoadLevel(1);
}

void MenuManager::NextPage() {
  // Pages run from 1 to 3: page 2 still passes and becomes 3, while page 3 returns before the
  // store is written. LastPage mirrors this and stops at 1. PageArrow::Leads repeats both bounds,
  // so a change here must be made there too.
  if (LevelPage > 2) return;
  ++LevelPage;
  Rt().Store().SetInt(keys::kLevelPage, LevelPage);
  AdjustLevelSelection();
}

void MenuManager::LastPage() {
  if (LevelPage < 2) return;
  --LevelPage;
  Rt().Store().SetInt(keys::kLevelPage, LevelPage);
  AdjustLevelSelection();
}

void MenuManager::AdjustLevelSelection() {
  SetActive(LevelPage1, LevelPage == 1);
  SetActive(LevelPage2, LevelPage == 2);
  // Page 3 also stands in for values other than 1 and 2, so an odd page number still shows a page.
  SetActive(LevelPage3, LevelPage != 1 && LevelPage != 2);
}

std::string MenuManager::PlacedLevelName() const {
  fl::SceneObject* level = Rt().FindWithTag("Level");
  return level ? level->Name() : std::string();
}

void MenuManager::SetSplinesPaused(bool paused) {
  for (SplineAnimator* s : Rt().FindObjectsOfType<SplineAnimator>()) s->paused = paused;
}

bool MenuManager::PlaceLevel(const std::string& templateName) {
  fl::Runtime& rt = Rt();
  // Checked before anything is removed, so an unknown name leaves the placed level running.
  if (!rt.Templates().Exists(templateName)) {
    rt.Log().Error("no level template \"" + templateName + "\"");
    return false;
  }
  // The old level leaves the world at once (it is destroyed at the end of the frame): the new one
  // must not ride beside it for the rest of this frame, and it starts in an empty world, as in a
  // fresh game, so that its rides play back the same.
  auto remove = [&rt](fl::SceneObject& o) {
    o.SetActive(false);
    rt.Destroy(&o);
  };
  if (fl::SceneObject* old = rt.FindWithTag("Level")) remove(*old);
  // A bike put at a checkpoint after a crash stands outside the level it belongs to; it goes
  // with that level, or the new level's bike would share the course with it.
  for (Motorcycle_Controller* bike : rt.FindObjectsOfType<Motorcycle_Controller>(true)) {
    fl::SceneObject& root = bike->GetTransform().Root()->Object();
    // A root tagged Level is left alone, the old level having been handled above, and a root
    // already on its way out is not removed twice, as when two bikes share one.
    if (!root.CompareTag("Level") && !root.IsBeingDestroyed()) remove(root);
  }
  if (!rt.Instantiate(templateName, {}, fl::Quaternion::Identity())) return false;
  return true;
}

void MenuManager::LoadLevel(int levelNumber) {
  SetActive(_LoadScreen, true);
  _LevelNumber = levelNumber;
  if (!PlaceLevel(TemplateName(levelNumber))) {
    // Better the level select again than an empty world.
    SetActive(_LoadScreen, false);
    SetActive(_LevelSelect, true);
    return;
  }
  SetActive(_LoadScreen, false);
  SetActive(_LevelSelect, false);
  SetSplinesPaused(false);
}

void MenuManager::Choose(int choice) {
  ProofRides* proofs = ProofRides::Of(Rt());
  // The choice is held by ProofRides, so without one nothing is chosen and the buttons keep their
  // tint.
  if (!proofs) return;
  const auto c = static_cast<LevelChoice>(choice);
  proofs->SetChoice(c);
  auto light = [](const fl::Ref<fl::SceneObject>& button, bool on) {
    if (fl::SceneObject* b = button.Get())
      if (auto* t = b->GetComponent<fl::UITexture>())
        t->SetTint(on ? fl::Color32{48, 170, 90, 255} : fl::Color32{90, 98, 112, 255});
  };
  light(_ShowMeButton, c == LevelChoice::Watch);
  light(_RaceProofButton, c == LevelChoice::Race);
}

void MenuManager::ChooseRide() { Choose(static_cast<int>(LevelChoice::Ride)); }
void MenuManager::ChooseShowMe() { Choose(static_cast<int>(LevelChoice::Watch)); }
void MenuManager::ChooseRaceProof() { Choose(static_cast<int>(LevelChoice::Race)); }

void MenuManager::ToggleShowMe() {
  const ProofRides* proofs = ProofRides::Of(Rt());
  if (proofs && proofs->Choice() == LevelChoice::Watch)
    ChooseRide();
  else
    ChooseShowMe();
}

void MenuManager::ToggleRaceProof() {
  const ProofRides* proofs = ProofRides::Of(Rt());
  if (proofs && proofs->Choice() == LevelChoice::Race)
    ChooseRide();
  else
    ChooseRaceProof();
}

void MenuManager::PressLevel(int levelNumber) {
  ProofRides* proofs = ProofRides::Of(Rt());
  // Watching a proof ride places the level itself, with the next frame, so that it plays as it
  // was ridden.
  if (proofs && proofs->Choice() == LevelChoice::Watch && proofs->Watch(levelNumber)) {
    // LoadLevel is passed over here, so the number has to be set for LoadNextLevel to count on
    // from the watched level.
    _LevelNumber = levelNumber;
    SetActive(_LevelSelect, false);
    return;
  }
  LoadLevel(levelNumber);
}

void MenuManager::Restart() {
  SetActive(_LoadScreen, true);
  fl::SceneObject* level = Rt().FindWithTag("Level");
  std::string name = level ? level->Name() : std::string();
  // For "Level3(Clone)" the parenthesis is at index 6, so the first 6 characters give the template
  // name "Level3". A name without one is taken as not placed from a template, and the restart is
  // refused with a warning.
  std::size_t paren = name.find('(');
  if (!level || paren == std::string::npos) {
    Rt().Log().Warning(level ? "Restart: \"" + name + "\" is not a placed level"
                             : "Restart: no level is placed");
    SetActive(_LoadScreen, false);
    return;
  }
  PlaceLevel(name.substr(0, paren));
  SetActive(_LoadScreen, false);
  SetActive(_GameOverScreen, false);
  SetSplinesPaused(false);
}

void MenuManager::LoadNextLevel() {
  SetActive(_WinScreen, false);
  ++_LevelNumber;
  // After level 19 the number becomes 20 and that level is placed; after level 20 it becomes 21,
  // and the main menu comes up instead.
  if (_LevelNumber <= 20) {
    SetActive(_LoadScreen, true);
    fl::Runtime& rt = Rt();
    std::string name = TemplateName(_LevelNumber);
    if (rt.Templates().Exists(name)) {
      if (fl::SceneObject* old = rt.FindWithTag("Level")) rt.Destroy(old);
      rt.UnloadUnusedAssets();
      PlaceLevel(name);
    } else {
      rt.Log().Error("no level template \"" + name + "\"");
      SetActive(_LevelSelect, true);
    }
    SetActive(_LoadScreen, false);
    SetActive(_GameOverScreen, false);
    SetSplinesPaused(false);
  } else {
    SetActive(_MainMenu, true);
  }
  InterstitialOpportunity();
}

void MenuManager::Crashed() {
  // The level stays placed behind the game-over screen with its splines halted; Restart or a newly
  // loaded level sets them going again.
  SetSplinesPaused(true);
  SetActive(_GameOverScreen, true);
}

void MenuManager::Finished() { SetActive(_WinScreen, true); }

void MenuManager::ResetZPX() {
  if (ZPX_Manager* promo = ZPX_Manager::Instance.Get()) {
    promo->ResetMainBanners();
    promo->ResetBackscreenBanners();
  }
}

void MenuManager::PremiumLink() { fl::LinkHandler::Open(Rt(), premiumLink); }
