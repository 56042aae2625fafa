#pragma once
// What the UI toolkit's widgets share: a place on the screen given by an anchor in the screen's
// unit square, a pivot in the widget's own box, an offset and a size in reference pixels of the
// nearest UICanvas above it (screen pixels when there is none), and a depth for drawing order
// (higher draws over lower; at the same depth the one shown later is on top).

#include "platform/core/ClassBuilder.h"
#include "platform/core/Component.h"
#include "platform/core/Rect.h"

namespace fl {

class UICanvas;

class UIWidget : public Component {
 public:
  Vector2 anchor{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 offset;          // reference pixels, y upward
  Vector2 size{100, 100};  // reference pixels
  int depth = 0;

  // The widget's rectangle in screen pixels from the lower-left corner.
  Rect ScreenRect() const;
  static Rect Layout(Vector2 anchor, Vector2 pivot, Vector2 offset, Vector2 size, float scale,
                     int screenWidth, int screenHeight);
  // Screen pixels per reference pixel here.
  float Scale() const;
  UICanvas* FindCanvas() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  template <class T>
  static void DescribeWidget(ClassBuilder<T>& c) {
    c.Field("anchor", &UIWidget::anchor)
        .Field("pivot", &UIWidget::pivot)
        .Field("offset", &UIWidget::offset)
        .Field("size", &UIWidget::size)
        .Field("depth", &UIWidget::depth);
  }
};

}  // namespace fl
