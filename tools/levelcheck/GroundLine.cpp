/*
 * Interpolates ground heights along polylines: HeightAt answers for one line, HighestAt takes the
 * top of several, and LowestOver samples that top across a span and fails at the first gap.
 */
#include "GroundLine.h"

#include <algorithm>
#include <cmath>

bool GroundLine::HeightAt(float x, float& y) const {
  bool found = false;
  for (std::size_t i = 1; i < line.size(); ++i) {
    fl::Vector2 a = line[i - 1], b = line[i];
    if (x < std::min(a.x, b.x) || x > std::max(a.x, b.x)) continue;
    // A vertical segment counts by its upper end, which also avoids dividing by zero.
    float h = b.x == a.x ? std::max(a.y, b.y) : a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
    y = found ? std::max(y, h) : h;
    found = true;
  }
  return found;
}

bool HighestAt(const std::vector<GroundLine>& lines, float x, float& y) {
  bool any = false;
  for (const GroundLine& g : lines) {
    float h;
    if (g.HeightAt(x, h)) y = any ? std::max(y, h) : h, any = true;
  }
  return any;
}

bool LowestOver(const std::vector<GroundLine>& lines, float x0, float x1, float& y) {
  // A span of 1.1 takes 5 steps, so six samples including both ends; at least one step keeps the
  // division valid when x0 equals x1.
  const int steps = std::max(1, static_cast<int>(std::ceil((x1 - x0) / 0.25f)));
  for (int i = 0; i <= steps; ++i) {
    float h;
    if (!HighestAt(lines, x0 + (x1 - x0) * static_cast<float>(i) / static_cast<float>(steps), h))
      return false;
    y = i == 0 ? h : std::min(y, h);
  }
  return true;
}
