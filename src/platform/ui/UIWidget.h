#pragma once
// What the UI toolkit's widgets share: a place on the screen given by an anchor in the screen's
// unit square, a pivot in the widget's own box, an offset and a size in reference pixels of the
// nearest UICanvas above it (screen pixels when there is none), and a depth for drawing order
// (higher draws over lower; at the same depth the one shown later is on top). A widget may also
// have a place of its own for a screen held upright: under a canvas with a portrait layout, on a
// screen taller than wide, it then stands at its portrait anchor, offset and size, in reference
// pixels of the canvas's portrait resolution. Widgets without one keep their place there too,
// scaled to fit.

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
  bool portrait = false;  // has a place of its own on an upright screen
  Vector2 portraitAnchor{0.5f, 0.5f};
  Vector2 portraitOffset;
  Vector2 portraitSize{100, 100};

  // Whether the widget stands at its portrait place now.
  bool InPortrait() const;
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
        .Field("depth", &UIWidget::depth)
        .Field("portrait", &UIWidget::portrait)
        .Field("portraitAnchor", &UIWidget::portraitAnchor)
        .Field("portraitOffset", &UIWidget::portraitOffset)
        .Field("portraitSize", &UIWidget::portraitSize);
  }
};

}  // namespace fl
