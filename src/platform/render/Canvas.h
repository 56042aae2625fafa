#pragma once
// Flat drawing on top of the world, in window pixels with the origin at the top-left corner.
// The renderer hands a Canvas to every overlay after the world and the screen elements are
// drawn (advertisement placeholders, developer panels, the debug overlay).

#include <string>

#include "platform/core/Math.h"

namespace fl {

struct PixelRect {
  float x = 0, y = 0, w = 0, h = 0;  // top-left corner and size, in pixels
  bool Contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void FillRect(const PixelRect& r, const Color& c) = 0;
  virtual void DrawRect(const PixelRect& r, const Color& c, float thickness = 1) = 0;
  // Text with its top-left corner at (x, y); sizePx is the font's pixel height.
  virtual void DrawText(float x, float y, const std::string& text, float sizePx, const Color& c) = 0;
  // Text centred in a rectangle.
  virtual void DrawTextCentered(const PixelRect& r, const std::string& text, float sizePx,
                                const Color& c) = 0;
  // Width in pixels that DrawText would use.
  virtual float MeasureText(const std::string& text, float sizePx) = 0;
};

// Something that draws over everything else each frame, in the order overlays were added.
class Overlay {
 public:
  virtual ~Overlay() = default;
  virtual void DrawOverlay(Canvas& canvas) = 0;
  // A press on the window at pixel (x, y) from the top-left; true when the overlay took it
  // (then nothing under it sees the press).
  virtual bool OverlayPress(float /*x*/, float /*y*/) { return false; }
  // Modal overlays (a full-screen advertisement) take every press and the Escape key.
  virtual bool OverlayIsModal() const { return false; }
  virtual void OverlayEscape() {}
};

}  // namespace fl
