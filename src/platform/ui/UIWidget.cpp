/*
 * Turns a widget's anchor, pivot, offset and size into a screen rectangle at the scale of the
 * closest canvas. Nothing is cached, so each query walks up the parents again. Enabling a widget
 * joins it to the display module, and disabling takes it out.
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

float UIWidget::Scale() const {
  const UICanvas* c = FindCanvas();
  return c ? c->ScaleFor(Screen::Width(Rt()), Screen::Height(Rt())) : 1.0f;
}

Rect UIWidget::Layout(Vector2 anchor, Vector2 pivot, Vector2 offset, Vector2 size, float scale,
                      int screenWidth, int screenHeight) {
  // Anchor 0.5, pivot 0.5, offset 0 and width 100 at scale 1.5 on 1920 pixels give 960 - 75 = 885.
  float w = size.x * scale, h = size.y * scale;
  return {anchor.x * screenWidth + offset.x * scale - pivot.x * w,
          anchor.y * screenHeight + offset.y * scale - pivot.y * h, w, h};
}

Rect UIWidget::ScreenRect() const {
  return Layout(anchor, pivot, offset, size, Scale(), Screen::Width(Rt()), Screen::Height(Rt()));
}

void UIWidget::OnEnable() {
  if (Display* d = Rt().Module<Display>()) d->Join(*this);
}

void UIWidget::OnDisable() {
  if (Display* d = Rt().Module<Display>()) d->Leave(*this);
}

}  // namespace fl
