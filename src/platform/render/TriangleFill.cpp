#include "platform/render/TriangleFill.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace fl {

namespace {
// An edge from its upper end to its lower one. Both triangles that share an edge see it from
// the same end, so they place it at the same x on every row.
struct Edge {
  Vector2 from;
  float dxdy;
  float At(float y) const { return from.x + (y - from.y) * dxdy; }
};

Edge Between(Vector2 top, Vector2 bottom) {
  const float dy = bottom.y - top.y;
  return {top, dy > 0 ? (bottom.x - top.x) / dy : 0.0f};
}

bool Above(const Vector2& p, const Vector2& q) { return p.y < q.y || (p.y == q.y && p.x < q.x); }
}  // namespace

void TriangleFill::Flat(const Target& target, Vector2 a, Vector2 b, Vector2 c, std::uint32_t value) {
  if (!target.pixels || target.width <= 0 || target.height <= 0) return;
  if (!(std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y) &&
        std::isfinite(c.x) && std::isfinite(c.y)))
    return;
  if (Above(b, a)) std::swap(a, b);
  if (Above(c, b)) std::swap(b, c);
  if (Above(b, a)) std::swap(a, b);
  if (c.y <= a.y) return;  // no height
  const Edge longEdge = Between(a, c), upper = Between(a, b), lower = Between(b, c);
  // Rows whose centres lie in [a.y, c.y).
  const int firstRow = std::max(0, static_cast<int>(std::ceil(a.y - 0.5f)));
  const int endRow = std::min(target.height, static_cast<int>(std::ceil(c.y - 0.5f)));
  for (int y = firstRow; y < endRow; ++y) {
    const float yc = static_cast<float>(y) + 0.5f;
    const float xa = longEdge.At(yc);
    const float xb = yc < b.y ? upper.At(yc) : lower.At(yc);
    const float left = std::min(xa, xb), right = std::max(xa, xb);
    // Pixels whose centres lie in [left, right).
    const int x0 = std::max(0, static_cast<int>(std::ceil(std::max(left, -1.0f) - 0.5f)));
    const int x1 = std::min(target.width, static_cast<int>(std::ceil(std::min(right, 1e7f) - 0.5f)));
    if (x1 > x0)
      std::fill_n(target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch + x0, x1 - x0, value);
  }
}

}  // namespace fl
