#pragma once
// A picture the sky is painted into once and then copied to the screen every frame: a strip
// of scenery, a cloud, the starry gradient. Shapes are drawn with soft (anti-aliased) edges and
// laid over what is there. Rows count up from the bottom, as the scenery grows from its base;
// a strip that wraps draws what leaves one side back in at the other, so it tiles seamlessly.
// A part of a strip (`Part`) holds a range of its columns and draws into those alone, so that
// parts of one strip can be painted on different threads at once.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace fl {

class SkyStrip {
 public:
  // `clear`: all clear at first; without it the pixels are undefined until each part of the
  // strip has been cleared (Clear) before it is drawn on.
  SkyStrip(int width, int height, bool wrap, bool clear = true);
  // A copy has pixels of its own; a part's copy keeps to the same columns.
  SkyStrip(const SkyStrip& other);
  SkyStrip& operator=(const SkyStrip& other);
  SkyStrip(SkyStrip&&) noexcept = default;
  SkyStrip& operator=(SkyStrip&&) noexcept = default;

  int Width() const { return width_; }
  int Height() const { return height_; }

  // Columns first to end - 1 of this strip, sharing its pixels: drawing on the part changes
  // the strip there and nowhere else, and what is read from it is read from those columns.
  // Parts with no column in common may be drawn on at the same time.
  SkyStrip Part(int first, int end) const;
  int FirstColumn() const { return first_; }
  int EndColumn() const { return end_; }
  // A strip that holds only columns first to end - 1 of a picture `width` wide, each drawn
  // as in the whole, in a fraction of the memory; clear at first. Painting a row in windows
  // one after another (or one on each thread) keeps each in the processor's cache.
  static SkyStrip Window(int width, int height, bool wrap, int first, int end);
  // Whether column x (wrapped round, in a strip that wraps) is one this strip draws on.
  bool Holds(int x) const { return Column(x) >= 0; }
  // Makes this strip's columns clear.
  void Clear();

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
  // The same for this strip's columns alone, written where they are in a picture Width() wide
  // (its rows `pitch` pixels apart, if not Width()).
  void ArgbInto(std::uint32_t* picture, int pitch = 0) const;

 private:
  struct Pixel {
    float r, g, b, a;
  };
  SkyStrip(const SkyStrip& whole, int first, int end);  // a part
  int Column(int x) const;  // -1 outside this strip's columns (and outside a strip that does not wrap)
  std::size_t Index(int column, int y) const {
    return static_cast<std::size_t>(height_ - 1 - y) * static_cast<std::size_t>(stride_) +
           static_cast<std::size_t>(column - origin_);
  }

  int width_, height_;
  bool wrap_;
  int first_ = 0, end_ = 0;  // the columns drawn on
  // The pixels, premultiplied by alpha, shared with the strip's parts: a row of `stride_`
  // pixels from column `origin_`.
  std::shared_ptr<Pixel[]> px_;
  int origin_ = 0, stride_ = 0;
};

// Drawing goes through these for every pixel: here, so that they are inlined.
inline int SkyStrip::Column(int x) const {
  int c = x;
  if (wrap_ && (x < 0 || x >= width_)) {
    c = x % width_;
    if (c < 0) c += width_;
  }
  return c >= first_ && c < end_ ? c : -1;
}

inline void SkyStrip::Blend(int x, int y, const Color& c, float cover) {
  const int col = Column(x);
  if (col < 0 || y < 0 || y >= height_) return;
  const float a = Clamp01(cover) * c.a;
  if (a <= 0) return;
  Pixel& d = px_[Index(col, y)];
  if (a >= 1) {  // covers what is there (the same as the sum below, sooner)
    d = {c.r, c.g, c.b, 1};
    return;
  }
  const float keep = 1 - a;
  d = {c.r * a + d.r * keep, c.g * a + d.g * keep, c.b * a + d.b * keep, a + d.a * keep};
}

}  // namespace fl
