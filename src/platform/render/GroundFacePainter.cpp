#include "platform/render/GroundFacePainter.h"

#include <algorithm>
#include <cmath>

namespace fl {

void GroundFacePainter::Strips(const GroundFace& face, int textureWidth, int screenWidth, int stripPixels,
                               std::vector<Strip>& out) {
  out.clear();
  const auto& s = face.samples;
  if (s.size() < 2 || textureWidth <= 0 || face.tile <= 0 || stripPixels <= 0) return;
  const float texelsPerMetre = static_cast<float>(textureWidth) / face.tile;
  const float from = std::max(0.0f, std::floor(s.front().x));
  const float to = std::min(static_cast<float>(screenWidth), std::ceil(s.back().x));
  std::size_t seg = 0;
  for (float x = from, w = 0; x < to; x += w) {
    // Narrower strips where the line is steep, so a strip's flat top stays within a pixel of
    // the surface across its width (wide ones would cut steps into the lip on a slope).
    while (seg + 2 < s.size() && s[seg + 1].x <= x) ++seg;
    const float run = s[seg + 1].x - s[seg].x;
    const float rise = run > 1e-4f ? std::fabs(s[seg + 1].top - s[seg].top) / run : 0.0f;
    float step = static_cast<float>(stripPixels);
    if (rise * step > 1.0f) step = std::max(1.0f, std::floor(1.0f / rise));
    // Nor does a strip run on past the line's next bend (to the pixel it falls in).
    const float bend = std::max(1.0f, std::ceil(s[seg + 1].x) - x);
    w = std::min({step, bend, to - x});
    // The surface at the strip's middle, from the segment of the line it lies on.
    const float mid = x + w * 0.5f;
    while (seg + 2 < s.size() && s[seg + 1].x < mid) ++seg;
    const GroundFace::Sample& a = s[seg];
    const GroundFace::Sample& b = s[seg + 1];
    const float span = b.x - a.x;
    if (span <= 1e-4f) continue;
    auto at = [&](float px, float GroundFace::Sample::*field) {
      const float t = std::clamp((px - a.x) / span, 0.0f, 1.0f);
      return a.*field + (b.*field - a.*field) * t;
    };
    const float top = at(mid, &GroundFace::Sample::top);
    const float bottom = at(mid, &GroundFace::Sample::bottom);
    if (bottom <= top) continue;
    // The texture's columns under the strip: its left edge's place on the ground, in texels.
    const float metresPerPixel = (b.worldX - a.worldX) / span;
    const float u0 = at(x, &GroundFace::Sample::worldX) * texelsPerMetre;
    const float texels = std::max(1.0f, w * metresPerPixel * texelsPerMetre);
    const int tw = textureWidth;
    int srcX = static_cast<int>(std::floor(std::fmod(u0, static_cast<float>(tw))));
    if (srcX < 0) srcX += tw;
    if (srcX >= tw) srcX -= tw;
    const int srcWidth = std::clamp(static_cast<int>(std::lround(texels)), 1, tw);
    if (srcX + srcWidth <= tw) {
      out.push_back({x, top, w, bottom - top, srcX, srcWidth});
    } else {
      // Across the texture's edge: the end of one repeat, then the start of the next. They
      // meet on a whole pixel: a renderer that draws copies at whole pixels would otherwise
      // leave a column out between them, a dark line at every repeat.
      const int first = tw - srcX;
      const float split = std::round(w * static_cast<float>(first) / static_cast<float>(srcWidth));
      if (split > 0) out.push_back({x, top, split, bottom - top, srcX, first});
      if (split < w) out.push_back({x + split, top, w - split, bottom - top, 0, srcWidth - first});
    }
  }
}

void GroundFacePainter::Floor(const std::vector<GroundFace>& faces, int screenWidth, int screenHeight,
                              int columnPixels, std::vector<float>& floor) {
  floor.clear();
  if (screenWidth <= 0 || columnPixels <= 0) return;
  const int columns = (screenWidth + columnPixels - 1) / columnPixels;
  const float h = static_cast<float>(screenHeight);
  floor.assign(static_cast<std::size_t>(columns), h);
  for (const GroundFace& face : faces) {
    const auto& s = face.samples;
    if (s.size() < 2) continue;
    for (int k = 0; k < columns; ++k) {
      const float x0 = static_cast<float>(k * columnPixels);
      const float x1 = std::min(static_cast<float>(screenWidth), x0 + static_cast<float>(columnPixels));
      if (s.front().x > x0 || s.back().x < x1) continue;  // the face does not span the column
      // The lowest the surface comes within the column (its ends and the corners inside it),
      // and the face must reach the screen's bottom all along.
      float lowest = 0;
      bool reaches = true;
      for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        const GroundFace::Sample& a = s[i];
        const GroundFace::Sample& b = s[i + 1];
        if (b.x < x0 || a.x > x1) continue;
        auto at = [&](float px, float GroundFace::Sample::*field) {
          const float t = b.x > a.x ? std::clamp((px - a.x) / (b.x - a.x), 0.0f, 1.0f) : 0.0f;
          return a.*field + (b.*field - a.*field) * t;
        };
        const float from = std::max(a.x, x0), to = std::min(b.x, x1);
        lowest = std::max({lowest, at(from, &GroundFace::Sample::top), at(to, &GroundFace::Sample::top)});
        reaches =
            reaches && at(from, &GroundFace::Sample::base) >= h && at(to, &GroundFace::Sample::base) >= h;
      }
      if (reaches)
        floor[static_cast<std::size_t>(k)] = std::min(floor[static_cast<std::size_t>(k)], std::ceil(lowest));
    }
  }
}

}  // namespace fl
