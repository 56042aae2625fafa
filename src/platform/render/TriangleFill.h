#pragma once
// Fills flat, opaque triangles straight into a frame's pixels, row by row: each row's run of
// pixels whose centres lie inside is written in one go. The software renderer's own triangle
// filler tests every pixel of a triangle's bounding box, twice the pixels of the triangle for
// the long slivers a ground's surface is made of; the world's flat-shaded triangles are most of
// the frame's drawing on a CPU.
//
// A pixel is covered when its centre lies inside, or on a left or top edge: two triangles that
// share an edge cover each pixel along it once, without gaps.

#include <cstdint>

#include "platform/core/Math.h"

namespace fl {

class TriangleFill {
 public:
  // 32-bit pixels, `pitch` pixels from one row to the next.
  struct Target {
    std::uint32_t* pixels = nullptr;
    int pitch = 0;
    int width = 0, height = 0;
  };

  // One triangle in `value`; corners in pixels from the top-left, in any order.
  static void Flat(const Target& target, Vector2 a, Vector2 b, Vector2 c, std::uint32_t value);
};

}  // namespace fl
