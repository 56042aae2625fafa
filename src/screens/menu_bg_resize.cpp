/*
 * Start stretches the object's picture to the screen size, and Update runs the button: pointer_
 * sets buttonActive through the enter and exit methods, then "Fire1" and the escape key are read.
 */
#include "screens/menu_bg_resize.h"

#include "platform/core/QuitPolicy.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/render/ScreenTexture.h"
#include "platform/ui/WidgetPressSignal.h"
#include "screens/inGameMenuManager.h"

void menu_bg_resize::Describe(fl::ClassBuilder<menu_bg_resize>& c) {
  c.Field("buttonActive", &menu_bg_resize::buttonActive);
}

void menu_bg_resize::Start() {
  fl::Runtime& rt = Rt();
  fl::ScreenTexture* e = GetComponent<fl::ScreenTexture>();
  // Without a picture there is nothing to fit, but Update still works as the button.
  if (!e) return;
  fl::Rect r = e->GetPixelInset();
  r.width = static_cast<float>(fl::Screen::Width(rt));
  e->SetPixelInset(r);
  r = e->GetPixelInset();
  r.height = static_cast<float>(fl::Screen::Height(rt));
  e->SetPixelInset(r);
}

void menu_bg_resize::Update() {
  pointer_.Track(*this);
  fl::Runtime& rt = Rt();
  const fl::Input& in = rt.GetInput();
  if (buttonActive && in.GetButtonDown("Fire1")) {
    fl::WidgetPressSignal::Send(rt);
    rt.LoadScene(inGameMenuManager::kLevelSelectScene);
  }
  // Escape works wherever the pointer is, but only where the platform lets the game close itself.
  if (in.GetKeyDown(fl::KeyCode::Escape) && fl::GameCanQuitItself()) rt.Quit();
}
