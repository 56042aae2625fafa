/*
 * Each frame pointer_ compares the mouse ray with its last answer and calls the enter or exit
 * method here, which sets buttonActive; only then does Update look at "Fire1" and the three flags.
 */
#include "screens/inGameMenuButton.h"

#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/ui/WidgetPressSignal.h"
#include "screens/inGameMenuManager.h"

void inGameMenuButton::Describe(fl::ClassBuilder<inGameMenuButton>& c) {
  c.Field("restartButton", &inGameMenuButton::restartButton)
      .Field("menuButton", &inGameMenuButton::menuButton)
      .Field("nextButton", &inGameMenuButton::nextButton);
}

void inGameMenuButton::OnPointerEnter() {
  Rt().Log().Info("Enter");
  buttonActive = true;
}

void inGameMenuButton::OnPointerExit() {
  Rt().Log().Info("Exit");
  buttonActive = false;
}

void inGameMenuButton::Update() {
  // Comes before the test of buttonActive, so a press in the very frame the pointer arrives
  // already counts.
  pointer_.Track(*this);
  fl::Runtime& rt = Rt();
  if (!buttonActive || !rt.GetInput().GetButtonDown("Fire1")) return;
  // A button with no flag set sends no press signal.
  if (restartButton || menuButton || nextButton) fl::WidgetPressSignal::Send(rt);
  // Every set flag acts, in this order; the last scene asked for is the one that loads.
  if (restartButton) rt.LoadScene(rt.ActiveSceneIndex());
  if (menuButton) rt.LoadScene(inGameMenuManager::kLevelSelectScene);
  if (nextButton) rt.LoadScene(inGameMenuManager::NextLevelTarget(rt.ActiveSceneIndex()));
}
