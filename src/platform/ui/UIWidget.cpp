/*
 * Places a widget on the screen from its anchor, pivot, offset and size. The nearest canvas above
 * supplies the scale, and the portrait flag together with that canvas decides which set of fields
 * is used. Nothing is cached, so each call follows the current screen size and parents.
 */
#include "platform/ui/UIWidget.h"

#include "platform/core/Runtime.h"
#include "platform/render/Display.h"
#include "platform/render/Screen.h"
#include "platform/ui/UICanvas.h"

namespace fl {

UICanvas* UIWidget::FindCanvas() const {
  for (Transform* t = &GetTransform(); t; t = t->Parent())
    if (UICanvas* c = t->Object().GetComponent<UICanvas>()) return c;
  return nullptr;
}

bool UIWidget::InPortrait() const {
  if (!portrait) return false;
  const UICanvas* c = FindCanvas();
  return c && c->PortraitLayout(Screen::Width(Rt()), Screen::Height(Rt()));
}

float UIWidget::Scale() const {
  const UICanvas* c = FindCanvas();
  if (!c) return 1.0f;
  const int w = Screen::Width(Rt()), h = Screen::Height(Rt());
  // Tests the same conditions as InPortrait, so ScreenRect pairs the portrait fields with the
  // portrait scale.
  return portrait && c->PortraitLayout(w, h) ? c->PortraitScaleFor(w, h) : c->ScaleFor(w, h);
}

Rect UIWidget::Layout(Vector2 anchor, Vector2 pivot, Vector2 offset, Vector2 size, float scale,
                      int screenWidth, int screenHeight) {
  float w = size.x * scale, h = size.y * scale;
  // Scale applies to offset and size but not to the anchor: anchor 0.5, pivot 0.5, offset 10 and
  // size 100 at scale 2 on a 1280 wide screen give x = 640 + 20 - 100 = 560.
  return {anchor.x * screenWidth + offset.x * scale - pivot.x * w,
          anchor.y * screenHeight + offset.y * scale - pivot.y * h, w, h};
}

Rect UIWidget::ScreenRect() const {
  if (InPortrait())
    return Layout(portraitAnchor, pivot, portraitOffset, portraitSize, Scale(), Screen::Width(Rt()),
                  Screen::Height(Rt()));
  return Layout(anchor, pivot, offset, size, Scale(), Screen::Width(Rt()), Screen::Height(Rt()));
}

void UIWidget::OnEnable() {
  if (Display* d = Rt().Module<Display>()) d->Join(*this);
}

void UIWidget::OnDisable() {
  if (Display* d = Rt().Module<Display>()) d->Leave(*this);
}

}  // namespace fl
