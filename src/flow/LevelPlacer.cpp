#include "flow/LevelPlacer.h"

#include "flow/MenuManager.h"
#include "platform/core/Runtime.h"
#include "platform/core/TemplateLibrary.h"

LevelPlacer& AddLevelPlacer(fl::Runtime& rt, int level) {
  return *rt.AddModule(std::make_unique<LevelPlacer>(level));
}

void LevelPlacer::BeginFrame(fl::Runtime& rt) {
  if (toLevelSelect_) {
    MenuManager* menu = MenuManager::Instance.Get();
    if (!menu || !menu->_LevelSelect) return;
    toLevelSelect_ = false;
    // As the main menu's back button would leave it: the level select, without the first-play
    // rules of the PLAY button (this player has played).
    if (auto* mainMenu = menu->_MainMenu.Get()) mainMenu->SetActive(false);
    menu->_LevelSelect->SetActive(true);
    return;
  }
  if (left_) return;
  // A level in play (this one, or the next one the menu moved on to) is left alone.
  if (failed_ || rt.FindWithTag("Level")) return;
  const std::string name = "Level" + std::to_string(level_);
  if (!rt.Templates().Exists(name)) {
    rt.Log().Error("--level: there is no template " + name);
    failed_ = true;
    return;
  }
  if (MenuManager* menu = MenuManager::Instance.Get()) {
    // As the level select would: the menu screens make way for the level.
    if (auto* mainMenu = menu->_MainMenu.Get()) mainMenu->SetActive(false);
    menu->LoadLevel(level_);
  } else {
    rt.Instantiate(name, {}, fl::Quaternion::Identity());
  }
  if (!rt.FindWithTag("Level")) {
    rt.Log().Error("--level: " + name + " could not be placed");
    failed_ = true;
    return;
  }
  ++placements_;
}
