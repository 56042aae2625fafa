#include "platform/render/SkyStrip.h"

#include <algorithm>
#include <cmath>

namespace fl {

SkyStrip::SkyStrip(int width, int height, bool wrap)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      wrap_(wrap),
      px_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Color{0, 0, 0, 0}) {}

int SkyStrip::Column(int x) const {
  if (wrap_) {
    int c = x % width_;
    return c < 0 ? c + width_ : c;
  }
  return x >= 0 && x < width_ ? x : -1;
}

void SkyStrip::Blend(int x, int y, const Color& c, float cover) {
  const int col = Column(x);
  if (col < 0 || y < 0 || y >= height_) return;
  const float a = Clamp01(cover) * c.a;
  if (a <= 0) return;
  Color& d = px_[Index(col, y)];
  const float keep = 1 - a;
  d = {c.r * a + d.r * keep, c.g * a + d.g * keep, c.b * a + d.b * keep, a + d.a * keep};
}

void SkyStrip::FillBelow(int x, float top, const Color& c) {
  const int rows = std::min(height_, static_cast<int>(std::ceil(top)));
  for (int y = 0; y < rows; ++y) Blend(x, y, c, top - static_cast<float>(y));
}

namespace {
// How much of the unit span [p, p + 1] lies in [lo, hi].
float Overlap(float p, float lo, float hi) { return Clamp01(std::min(p + 1, hi) - std::max(p, lo)); }
}  // namespace

void SkyStrip::FillRect(float x0, float y0, float x1, float y1, const Color& c) {
  if (x1 < x0) std::swap(x0, x1);
  if (y1 < y0) std::swap(y0, y1);
  const int ya = std::max(0, static_cast<int>(std::floor(y0)));
  const int yb = std::min(height_ - 1, static_cast<int>(std::ceil(y1)) - 1);
  for (int x = static_cast<int>(std::floor(x0)); x < static_cast<int>(std::ceil(x1)); ++x) {
    const float cx = Overlap(static_cast<float>(x), x0, x1);
    for (int y = ya; y <= yb; ++y) Blend(x, y, c, cx * Overlap(static_cast<float>(y), y0, y1));
  }
}

void SkyStrip::FillCircle(float cx, float cy, float r, const Color& c) {
  const int ya = std::max(0, static_cast<int>(std::floor(cy - r - 1)));
  const int yb = std::min(height_ - 1, static_cast<int>(std::ceil(cy + r + 1)));
  for (int x = static_cast<int>(std::floor(cx - r - 1)); x <= static_cast<int>(std::ceil(cx + r + 1)); ++x) {
    for (int y = ya; y <= yb; ++y) {
      const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
      Blend(x, y, c, r - std::sqrt(dx * dx + dy * dy) + 0.5f);
    }
  }
}

void SkyStrip::FillTriangle(Vector2 a, Vector2 b, Vector2 c, const Color& col) {
  // Wound counter-clockwise, the inside lies left of each edge.
  if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) < 0) std::swap(b, c);
  const Vector2 corners[3] = {a, b, c};
  struct Edge {
    float nx, ny, d;
  } edges[3];
  for (int i = 0; i < 3; ++i) {
    const Vector2 p = corners[i], q = corners[(i + 1) % 3];
    const float ex = q.x - p.x, ey = q.y - p.y;
    const float len = std::max(1e-6f, std::sqrt(ex * ex + ey * ey));
    edges[i] = {-ey / len, ex / len, 0};
    edges[i].d = -(edges[i].nx * p.x + edges[i].ny * p.y);
  }
  const float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
  const float minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
  const int ya = std::max(0, static_cast<int>(std::floor(minY)) - 1);
  const int yb = std::min(height_ - 1, static_cast<int>(std::ceil(maxY)) + 1);
  for (int x = static_cast<int>(std::floor(minX)) - 1; x <= static_cast<int>(std::ceil(maxX)) + 1; ++x) {
    for (int y = ya; y <= yb; ++y) {
      const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      float inside = 1e9f;
      for (const Edge& e : edges) inside = std::min(inside, e.nx * px + e.ny * py + e.d);
      Blend(x, y, col, inside + 0.5f);
    }
  }
}

void SkyStrip::Tint(const Color& c) {
  // Premultiplied: the colour channels take the alpha's factor too.
  for (Color& p : px_) p = {p.r * c.r * c.a, p.g * c.g * c.a, p.b * c.b * c.a, p.a * c.a};
}

float SkyStrip::Coverage(int x, int y) const {
  const int col = Column(x);
  if (col < 0 || y < 0 || y >= height_) return 0;
  return px_[Index(col, y)].a;
}

Color SkyStrip::At(int x, int y) const {
  const int col = Column(x);
  if (col < 0 || y < 0 || y >= height_) return {0, 0, 0, 0};
  const Color& p = px_[Index(col, y)];
  if (p.a <= 0) return {0, 0, 0, 0};
  return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

int SkyStrip::TopOf(int x) const {
  for (int y = height_ - 1; y >= 0; --y)
    if (Coverage(x, y) * 255.0f >= 0.5f) return y + 1;
  return 0;
}

int SkyStrip::SolidRows() const {
  int rows = height_;
  for (int x = 0; x < width_ && rows > 0; ++x) {
    int y = 0;
    while (y < rows && px_[Index(x, y)].a >= 254.5f / 255.0f) ++y;
    rows = y;
  }
  return rows;
}

std::vector<std::uint32_t> SkyStrip::Argb() const {
  std::vector<std::uint32_t> out(px_.size());
  auto byte = [](float v) { return static_cast<std::uint32_t>(Clamp01(v) * 255.0f + 0.5f); };
  for (std::size_t i = 0; i < px_.size(); ++i) {
    const Color& p = px_[i];
    const float inv = p.a > 0 ? 1.0f / p.a : 0.0f;
    out[i] = (byte(p.a) << 24) | (byte(p.r * inv) << 16) | (byte(p.g * inv) << 8) | byte(p.b * inv);
  }
  return out;
}

}  // namespace fl
