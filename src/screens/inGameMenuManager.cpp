/*
 * Start prepares the screen once: the picture for the last level, the touch controls, the size of
 * the menu's own pictures. Update then turns a new touch or click into a screen point, and Answer
 * alone decides from that point which scene to load.
 */
#include "screens/inGameMenuManager.h"

#include <vector>

#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/render/ScreenTexture.h"
#include "platform/ui/WidgetPressSignal.h"
#include "screens/ScreenPointer.h"

void inGameMenuManager::Describe(fl::ClassBuilder<inGameMenuManager>& c) {
  c.Field("firstLevel", &inGameMenuManager::firstLevel)
      .Field("finishedLevel", &inGameMenuManager::finishedLevel)
      .Field("failedLevel", &inGameMenuManager::failedLevel);
}

void inGameMenuManager::Start() {
  fl::Runtime& rt = Rt();
  // NextLevelTarget wraps from level 20 to level 1, so the picture has to match where the button
  // will lead.
  if (rt.ActiveSceneIndex() == kLastLevel) {
    fl::SceneObject* next = rt.Find("nextLevel");
    fl::ScreenTexture* e = next ? next->GetComponent<fl::ScreenTexture>() : nullptr;
    if (e)
      e->SetTexture(firstLevel);
    else
      rt.Log().Warning("inGameMenuManager: no \"nextLevel\" picture to show the first level on");
  }

  // The menu takes the screen: the touch controls go with their holder.
  if (fl::SceneObject* controls = rt.Find("MobileControlsManager")) {
    // The loop runs over a vector of its own, so destroying children cannot disturb the iteration.
    std::vector<fl::Transform*> children = controls->GetTransform().Children();
    for (fl::Transform* child : children) {
      rt.Log().Info("here4");
      rt.Destroy(&child->Object());
    }
    rt.Destroy(controls);
  }

  const int W = fl::Screen::Width(rt);
  const int H = fl::Screen::Height(rt);
  for (fl::Transform* child : GetTransform().Children()) {
    fl::ScreenTexture* e = child->Object().GetComponent<fl::ScreenTexture>();
    if (!e) continue;
    // The inset is read and written as a whole rectangle, so the picture keeps its x and y and
    // only its size changes.
    fl::Rect r = e->GetPixelInset();
    r.height = static_cast<float>(H);
    e->SetPixelInset(r);
    r = e->GetPixelInset();
    r.width = static_cast<float>(W);
    e->SetPixelInset(r);
  }
}

void inGameMenuManager::Answer(fl::Vector2 point) {
  fl::Runtime& rt = Rt();
  const int half = fl::Screen::Width(rt) / 2;
  // On a 1024 x 768 screen the line is 384 - 64 = 320 and the middle is 512: a point at (700, 400)
  // goes to the next level, one at (200, 400) to the level select, and one at y = 320 does
  // nothing.
  const int line = BandLine(fl::Screen::Height(rt));
  const bool inBand = point.y > static_cast<float>(line);
  if (inBand) fl::WidgetPressSignal::Send(rt);
  if (point.x > static_cast<float>(half) && inBand) rt.LoadScene(NextLevelTarget(rt.ActiveSceneIndex()));
  if (point.x < static_cast<float>(half) && inBand) rt.LoadScene(kLevelSelectScene);
}

void inGameMenuManager::Update() {
  fl::Runtime& rt = Rt();
  const fl::Input& in = rt.GetInput();
  if (in.TouchCount() > 0 && in.GetTouch(0).phase == fl::TouchPhase::Began) Answer(in.GetTouch(0).position);
  // A click counts only with a collider under the pointer, whereas the first touch above answers
  // wherever it begins.
  if (in.GetMouseButtonDown(0) && ScreenPointer::Cast(rt, in.MousePosition())) Answer(in.MousePosition());
}
