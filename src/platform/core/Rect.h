#pragma once
// A rectangle on the screen in pixels, measured from the lower-left corner (x, y is the
// lower-left corner of the rectangle). Screen elements keep their pixel insets in this form.

#include "platform/core/ClassBuilder.h"

namespace fl {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  friend bool operator==(const Rect&, const Rect&) = default;
  // Half-open, so two rectangles side by side never both take the pixel on their border.
  bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

// Written as [x, y, width, height] or {"x": .., "y": .., "width": .., "height": ..}.
template <>
struct FieldCodec<Rect> {
  static void Set(Rect& m, const Json& v, LoadContext& ctx) {
    if (v.is_array() && v.size() == 4) {
      m = {detail::ReadFloat(v[0], ctx), detail::ReadFloat(v[1], ctx), detail::ReadFloat(v[2], ctx),
           detail::ReadFloat(v[3], ctx)};
      return;
    }
    if (v.is_object()) {
      Rect r = m;
      for (auto it = v.begin(); it != v.end(); ++it) {
        float f = detail::ReadFloat(it.value(), ctx);
        if (it.key() == "x")
          r.x = f;
        else if (it.key() == "y")
          r.y = f;
        else if (it.key() == "width")
          r.width = f;
        else if (it.key() == "height")
          r.height = f;
        else
          ctx.Fail("a rectangle has x, y, width and height, not \"" + it.key() + "\"");
      }
      m = r;
      return;
    }
    detail::FailType(ctx, "[x, y, width, height]", v);
  }
  static Json Get(const Rect& m) { return Json::array({m.x, m.y, m.width, m.height}); }
};

}  // namespace fl
