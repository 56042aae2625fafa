#pragma once
// A level's ground as levelcheck sees it: a surface line in world x-y over a band of depth.

#include <vector>

#include "platform/core/Math.h"

struct GroundLine {
  std::vector<fl::Vector2> line;  // world points, left to right as given
  float minX = 0, maxX = 0;
  float nearZ = 0, farZ = 0;  // the band of depth the strip covers

  // The height of the line at x (the highest where it doubles back), or none outside it.
  bool HeightAt(float x, float& y) const;
};

// The highest of the lines' heights at x, or none when no line reaches x.
bool HighestAt(const std::vector<GroundLine>& lines, float x, float& y);
// The lowest height of the lines (each place taking its highest line) from x0 to x1, sampled
// every quarter metre; none when the lines miss part of it.
bool LowestOver(const std::vector<GroundLine>& lines, float x0, float x1, float& y);
