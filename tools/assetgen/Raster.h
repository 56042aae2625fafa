#pragma once
// A small anti-aliased vector painter for the generated pictures. Shapes are signed distance
// functions in pixels (negative inside) with a bounding box; the canvas samples each pixel on
// a grid of points (supersampling) and blends in premultiplied alpha.

#include <filesystem>
#include <functional>
#include <vector>

namespace assetgen {

struct Vec {
  float x = 0, y = 0;
};
inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
inline Vec operator*(Vec a, float s) { return {a.x * s, a.y * s}; }

struct Rgba {
  float r = 1, g = 1, b = 1, a = 1;
};
Rgba Hex(unsigned rgb, float alpha = 1.0f);
Rgba Mix(Rgba p, Rgba q, float t);

struct Shape {
  std::function<float(Vec)> sdf;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // bounding box, in canvas pixels
};

// A similarity transform (rotation, uniform scale, move), applied to shapes drawn in their
// own coordinates. Angles in degrees, clockwise on screen (y grows downward).
class Place {
 public:
  Place() = default;
  static Place At(Vec offset, float scale = 1.0f, float degrees = 0.0f);
  Vec Apply(Vec p) const;
  Vec Unapply(Vec p) const;
  float Scale() const { return scale_; }
  Place Then(const Place& outer) const;  // this first, then outer

 private:
  float cos_ = 1, sin_ = 0, scale_ = 1;
  Vec offset_;
};

Shape Circle(Vec centre, float radius);
Shape Ring(Vec centre, float radius, float width);
// A stroke along a circle from degree a0 to a1 (clockwise), with round ends.
Shape Arc(Vec centre, float radius, float width, float a0, float a1);
Shape RoundRect(float x0, float y0, float x1, float y1, float radius);
Shape Capsule(Vec a, Vec b, float radius);
Shape Polygon(std::vector<Vec> points);
Shape Union(Shape a, Shape b);
Shape Subtract(Shape a, Shape cut);
Shape Intersect(Shape a, Shape b);
Shape Grow(Shape s, float by);  // an outline is Grow(s, w) drawn under s
Shape Moved(Shape s, const Place& place);

using Paint = std::function<Rgba(Vec)>;
Paint Solid(Rgba c);
Paint VerticalGradient(float y0, Rgba top, float y1, Rgba bottom);
Paint RadialGradient(Vec centre, float radius, Rgba inner, Rgba outer);

class Canvas {
 public:
  Canvas(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  void Fill(const Shape& s, const Paint& paint, int grid = 4);
  void Fill(const Shape& s, Rgba c, int grid = 4) { Fill(s, Solid(c), grid); }
  // A blurred fill: coverage falls off over `softness` pixels around the edge (shadows, glows).
  void FillSoft(const Shape& s, Rgba c, float softness);
  // Every pixel's alpha times alpha (for translucent plates drawn opaque first).
  void Fade(float alpha);
  bool WritePng(const std::filesystem::path& file) const;
  Rgba PixelAt(int x, int y) const;  // straight alpha

 private:
  void Blend(int x, int y, Rgba c, float coverage);
  int width_, height_;
  std::vector<Rgba> px_;  // premultiplied
};

}  // namespace assetgen
