#pragma once
// A picture the sky is painted into once and then copied to the screen every frame: a strip
// of scenery, a cloud, the starry gradient. Shapes are drawn with soft (anti-aliased) edges and
// laid over what is there. Rows count up from the bottom, as the scenery grows from its base;
// a strip that wraps draws what leaves one side back in at the other, so it tiles seamlessly.

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace fl {

class SkyStrip {
 public:
  SkyStrip(int width, int height, bool wrap);

  int Width() const { return width_; }
  int Height() const { return height_; }

  // Lays colour c over pixel (x, y) with the given coverage (0 to 1) and c's own alpha.
  void Blend(int x, int y, const Color& c, float cover);
  // Column x from the bottom up to height `top` (the last pixel partly covered).
  void FillBelow(int x, float top, const Color& c);
  void FillRect(float x0, float y0, float x1, float y1, const Color& c);
  void FillCircle(float cx, float cy, float r, const Color& c);
  // A triangle of corners a, b, c, in either winding.
  void FillTriangle(Vector2 a, Vector2 b, Vector2 c, const Color& col);

  // Multiplies every pixel's colour and alpha by c.
  void Tint(const Color& c);

  // How much of pixel (x, y) is covered, and its colour (not multiplied by the coverage).
  float Coverage(int x, int y) const;
  Color At(int x, int y) const;
  // The highest partly covered row of column x plus one, 0 when the column is empty.
  int TopOf(int x) const;
  // How many rows from the bottom are fully covered in every column.
  int SolidRows() const;
  // The picture as 32-bit ARGB pixels, the top row first, for a texture.
  std::vector<std::uint32_t> Argb() const;

 private:
  int Column(int x) const;  // -1 outside a strip that does not wrap
  std::size_t Index(int column, int y) const {
    return static_cast<std::size_t>(height_ - 1 - y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(column);
  }

  int width_, height_;
  bool wrap_;
  std::vector<Color> px_;  // premultiplied by alpha
};

}  // namespace fl
