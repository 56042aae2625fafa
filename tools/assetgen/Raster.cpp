/*
 * Builds pictures from distance functions and writes them out as PNG. Each shape maker returns a
 * closure with a bounding box, and the combining functions wrap copies of those closures, so a
 * result doesn't depend on its inputs staying alive. The canvas evaluates the closure over the
 * box, turns distance into coverage and blends the paint into premultiplied pixels. Later fills
 * cover earlier ones, so drawing order matters. Writing the PNG converts each pixel back to
 * straight alpha.
 */
#include "Raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace assetgen {

namespace {
constexpr float kDeg = 3.14159265358979323846f / 180.0f;
float Length(Vec v) { return std::sqrt(v.x * v.x + v.y * v.y); }
float Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
}  // namespace

// Bits above the low 24 are ignored: 0xFF8000 gives r = 1, g = 128/255 (about 0.5) and b = 0.
Rgba Hex(unsigned rgb, float alpha) {
  return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
}

Rgba Mix(Rgba p, Rgba q, float t) {
  return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
}

Place Place::At(Vec offset, float scale, float degrees) {
  Place p;
  p.cos_ = std::cos(degrees * kDeg);
  p.sin_ = std::sin(degrees * kDeg);
  p.scale_ = scale;
  p.offset_ = offset;
  return p;
}

Vec Place::Apply(Vec p) const {
  return {offset_.x + scale_ * (cos_ * p.x - sin_ * p.y), offset_.y + scale_ * (sin_ * p.x + cos_ * p.y)};
}

Vec Place::Unapply(Vec p) const {
  // Undoes Apply in reverse order: move, scale, then the opposite rotation. The scale must not be
  // zero.
  const Vec d = (p - offset_) * (1.0f / scale_);
  return {cos_ * d.x + sin_ * d.y, -sin_ * d.x + cos_ * d.y};
}

Place Place::Then(const Place& outer) const {
  Place r;
  // The angle-sum formulas add the rotations without new trigonometry. The offset goes through
  // outer: scale 2 at (1,0), then scale 3 at (10,0), gives scale 6 at (13,0).
  r.cos_ = cos_ * outer.cos_ - sin_ * outer.sin_;
  r.sin_ = sin_ * outer.cos_ + cos_ * outer.sin_;
  r.scale_ = scale_ * outer.scale_;
  r.offset_ = outer.Apply(offset_);
  return r;
}

Shape Circle(Vec c, float r) {
  return {[c, r](Vec p) { return Length(p - c) - r; }, c.x - r, c.y - r, c.x + r, c.y + r};
}

Shape Ring(Vec c, float r, float w) {
  // The width straddles the radius: r = 10 and w = 4 paint radii 8 to 12.
  const float h = w / 2;
  return {[c, r, h](Vec p) { return std::fabs(Length(p - c) - r) - h; }, c.x - r - h, c.y - r - h,
          c.x + r + h, c.y + r + h};
}

Shape Arc(Vec c, float r, float w, float a0, float a1) {
  const float h = w / 2;
  const Vec e0 = c + Vec{std::cos(a0 * kDeg), std::sin(a0 * kDeg)} * r;
  const Vec e1 = c + Vec{std::cos(a1 * kDeg), std::sin(a1 * kDeg)} * r;
  const float span = a1 - a0;
  return {[=](Vec p) {
            const Vec d = p - c;
            float a = std::atan2(d.y, d.x) / kDeg - a0;
            // fmod keeps the sign, so a second pass brings the angle into 0 to 360. With a0 = 300,
            // a point at 10 degrees gives -290, then 70. An arc through zero therefore needs a1
            // above 360, such as 300 to 390.
            a = std::fmod(std::fmod(a, 360.0f) + 360.0f, 360.0f);
            if (a <= span) return std::fabs(Length(d) - r) - h;
            // Beyond the sweep the nearer end point decides, which makes the round caps.
            return std::min(Length(p - e0), Length(p - e1)) - h;
          },
          c.x - r - h, c.y - r - h, c.x + r + h, c.y + r + h};
}

Shape RoundRect(float x0, float y0, float x1, float y1, float radius) {
  const Vec centre{(x0 + x1) / 2, (y0 + y1) / 2};
  const Vec half{(x1 - x0) / 2, (y1 - y0) / 2};
  // Limits the radius to half the shorter side: a 100 by 20 box with radius 50 gets 10.
  const float rr = std::min({radius, half.x, half.y});
  return {[=](Vec p) {
            const float qx = std::fabs(p.x - centre.x) - half.x + rr;
            const float qy = std::fabs(p.y - centre.y) - half.y + rr;
            // Only past both inner corner lines does this measure to a corner's centre; elsewhere
            // one term is zero and the distance is to a side. The min term below supplies the
            // negative depth inside.
            const float outside = Length({std::max(qx, 0.0f), std::max(qy, 0.0f)});
            return outside + std::min(std::max(qx, qy), 0.0f) - rr;
          },
          x0, y0, x1, y1};
}

Shape Capsule(Vec a, Vec b, float r) {
  return {[a, b, r](Vec p) {
            const Vec pa = p - a, ba = b - a;
            // Clamping the projection to the segment rounds the ends. The tiny floor avoids 0/0
            // when a equals b, leaving a circle.
            const float t = std::clamp(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-9f), 0.0f, 1.0f);
            return Length(pa - ba * t) - r;
          },
          std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r};
}

// Needs at least one point, since the distance function reads pts[0]. The box must be taken before
// pts is moved into the closure.
Shape Polygon(std::vector<Vec> pts) {
  Shape s;
  s.x0 = s.y0 = std::numeric_limits<float>::max();
  s.x1 = s.y1 = std::numeric_limits<float>::lowest();
  for (Vec v : pts) {
    s.x0 = std::min(s.x0, v.x);
    s.y0 = std::min(s.y0, v.y);
    s.x1 = std::max(s.x1, v.x);
    s.y1 = std::max(s.y1, v.y);
  }
  s.sdf = [pts = std::move(pts)](Vec p) {
    // Distance to the nearest edge, negative inside by the crossing rule.
    float d = Dot(p - pts[0], p - pts[0]);
    float sign = 1;
    // j trails i and starts at the last point, so the closing edge is included without repeating
    // the first point.
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i, ++i) {
      const Vec e = pts[j] - pts[i], w = p - pts[i];
      const Vec b = w - e * std::clamp(Dot(w, e) / std::max(Dot(e, e), 1e-9f), 0.0f, 1.0f);
      d = std::min(d, Dot(b, b));
      const bool c1 = p.y >= pts[i].y, c2 = p.y<pts[j].y, c3 = e.x * w.y> e.y * w.x;
      // Each crossing flips the sign, so an odd number means inside, whichever way the points
      // wind. Pairing >= with < counts a vertex shared by two edges once.
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(d);
  };
  return s;
}

Shape Union(Shape a, Shape b) {
  Shape s{nullptr, std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
  s.sdf = [fa = a.sdf, fb = b.sdf](Vec p) { return std::min(fa(p), fb(p)); };
  return s;
}

Shape Subtract(Shape a, Shape cut) {
  // Keeps a's box, because cutting can only shrink the shape.
  Shape s = a;
  s.sdf = [fa = a.sdf, fb = cut.sdf](Vec p) { return std::max(fa(p), -fb(p)); };
  return s;
}

Shape Intersect(Shape a, Shape b) {
  // Boxes that lie apart give x0 > x1 or y0 > y1; with 0..10 and 20..30, Fill's loop runs from 19
  // to 11 and paints nothing.
  Shape s{nullptr, std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
  s.sdf = [fa = a.sdf, fb = b.sdf](Vec p) { return std::max(fa(p), fb(p)); };
  return s;
}

Shape Grow(Shape s, float by) {
  Shape g{nullptr, s.x0 - by, s.y0 - by, s.x1 + by, s.y1 + by};
  g.sdf = [f = s.sdf, by](Vec p) { return f(p) - by; };
  return g;
}

Shape Moved(Shape s, const Place& place) {
  Shape m;
  const Vec corners[] = {{s.x0, s.y0}, {s.x1, s.y0}, {s.x0, s.y1}, {s.x1, s.y1}};
  m.x0 = m.y0 = std::numeric_limits<float>::max();
  m.x1 = m.y1 = std::numeric_limits<float>::lowest();
  for (Vec c : corners) {
    const Vec w = place.Apply(c);
    m.x0 = std::min(m.x0, w.x);
    m.y0 = std::min(m.y0, w.y);
    m.x1 = std::max(m.x1, w.x);
    m.y1 = std::max(m.y1, w.y);
  }
  // The point is taken back to the shape's own coordinates, and the distance is scaled up again to
  // stay in pixels: 3 units at scale 2 are 6 pixels. The scale must be positive, or inside and
  // outside would swap.
  m.sdf = [f = s.sdf, place](Vec p) { return f(place.Unapply(p)) * place.Scale(); };
  return m;
}

Paint Solid(Rgba c) {
  return [c](Vec) { return c; };
}

Paint VerticalGradient(float y0, Rgba top, float y1, Rgba bottom) {
  // y0 and y1 must differ. From 10 to 30, a point at 15 mixes in a quarter of bottom.
  return [=](Vec p) { return Mix(top, bottom, std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f)); };
}

Paint RadialGradient(Vec c, float radius, Rgba inner, Rgba outer) {
  return [=](Vec p) { return Mix(inner, outer, std::clamp(Length(p - c) / radius, 0.0f, 1.0f)); };
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), px_(width * height, Rgba{0, 0, 0, 0}) {}

void Canvas::Blend(int x, int y, Rgba c, float coverage) {
  Rgba& d = px_[y * width_ + x];
  // c has straight alpha and is premultiplied here. White at half coverage over a clear pixel
  // stores 0.5 in all four channels, which PixelAt reads back as white with alpha 0.5. Callers
  // keep x and y on the canvas.
  const float a = c.a * coverage;
  d.r = c.r * a + d.r * (1 - a);
  d.g = c.g * a + d.g * (1 - a);
  d.b = c.b * a + d.b * (1 - a);
  d.a = a + d.a * (1 - a);
}

void Canvas::Fill(const Shape& s, const Paint& paint, int grid) {
  const int x0 = std::max(0, static_cast<int>(std::floor(s.x0)) - 1);
  const int y0 = std::max(0, static_cast<int>(std::floor(s.y0)) - 1);
  const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(s.x1)) + 1);
  const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(s.y1)) + 1);
  const float step = 1.0f / grid;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const Vec centre{x + 0.5f, y + 0.5f};
      // Far from the edge the centre decides for the whole pixel.
      const float dc = s.sdf(centre);
      float coverage;
      // A pixel's corners are about 0.71 from its centre, so beyond a distance of 1 no sample can
      // lie across the edge.
      if (dc > 1.0f) continue;
      if (dc < -1.0f) {
        coverage = 1.0f;
      } else {
        // With grid 4, 16 points are tested; 6 inside give a coverage of 0.375.
        int inside = 0;
        for (int j = 0; j < grid; ++j)
          for (int i = 0; i < grid; ++i)
            if (s.sdf({x + (i + 0.5f) * step, y + (j + 0.5f) * step}) <= 0) ++inside;
        coverage = static_cast<float>(inside) / (grid * grid);
      }
      if (coverage > 0) Blend(x, y, paint(centre), coverage);
    }
  }
}

void Canvas::FillSoft(const Shape& s, Rgba c, float softness) {
  const int x0 = std::max(0, static_cast<int>(s.x0 - softness) - 1);
  const int y0 = std::max(0, static_cast<int>(s.y0 - softness) - 1);
  const int x1 = std::min(width_ - 1, static_cast<int>(s.x1 + softness) + 1);
  const int y1 = std::min(height_ - 1, static_cast<int>(s.y1 + softness) + 1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const float d = s.sdf({x + 0.5f, y + 0.5f});
      // Softness must be above zero. At 8, coverage is full at d = -4, half at the edge and none
      // at d = 4; the next line smooths the ramp.
      const float t = std::clamp(0.5f - d / softness, 0.0f, 1.0f);
      const float coverage = t * t * (3 - 2 * t);
      if (coverage > 0) Blend(x, y, c, coverage);
    }
}

void Canvas::Fade(float alpha) {
  // Colour is scaled with alpha because pixels are premultiplied; scaling alpha alone would
  // brighten what PixelAt returns.
  for (Rgba& p : px_) {
    p.r *= alpha;
    p.g *= alpha;
    p.b *= alpha;
    p.a *= alpha;
  }
}

Rgba Canvas::PixelAt(int x, int y) const {
  const Rgba& p = px_[y * width_ + x];
  // A clear pixel has no colour to recover, and dividing by its alpha would fail.
  if (p.a <= 0) return {0, 0, 0, 0};
  return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

bool Canvas::WritePng(const std::filesystem::path& file) const {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width_) * height_ * 4);
  // Clamping first keeps the rounded value within a byte; 0.5 becomes 128.
  auto q = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const Rgba c = PixelAt(x, y);
      std::uint8_t* o = &bytes[(static_cast<std::size_t>(y) * width_ + x) * 4];
      o[0] = q(c.r);
      o[1] = q(c.g);
      o[2] = q(c.b);
      o[3] = q(c.a);
    }
  return stbi_write_png(file.string().c_str(), width_, height_, 4, bytes.data(), width_ * 4) != 0;
}

}  // namespace assetgen
