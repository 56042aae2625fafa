/*
 * Draws a stylised picture for each sample game and writes it as a wide and a square PNG.
 * WriteBanners walks the table in All(), which pairs a file id with a painter function, and Draw
 * runs that painter on a fresh canvas for each size. The painter gets a Frame, from which it takes
 * its positions and scale, so one function serves both shapes. Depth comes from order alone: later
 * fills cover earlier ones, so the sky goes first and the badge and rim last. No randomness is
 * used, and Games() takes its ids from the same table.
 */
#include "Banners.h"

#include <cmath>
#include <cstdio>
#include <functional>

#include "Raster.h"

namespace bannergen {

using namespace assetgen;

namespace {

constexpr float kPi = 3.14159265358979323846f;

// Where a picture puts its main figure: left of centre on a wide banner (the right side holds
// the play badge), in the middle of a tile.
struct Frame {
  // Canvas size in pixels. Draw fills this struct by position, so the order of the members
  // matters.
  float w, h;
  bool wide;
  Shape plate;  // the rounded card everything is clipped to
  // The anchor is (153.6, 71.7) on the 512 x 128 banner and (128, 143.4) on the 256 x 256 tile.
  Vec hero() const { return wide ? Vec{w * 0.3f, h * 0.56f} : Vec{w * 0.5f, h * 0.56f}; }
  // Gives 128 on the wide banner and 153.6 on the tile. Painters multiply it by small factors, so
  // a figure keeps its proportions in both.
  float unit() const { return wide ? h : w * 0.6f; }  // the figure's size
  // For shapes that run past the edge on purpose, so that they stop at the card's rounded corners.
  Shape Clip(Shape s) const { return Intersect(std::move(s), plate); }
};

using Painter = std::function<void(Canvas&, const Frame&)>;

// Covers the whole plate, so it has to be a painter's first step; anything painted earlier would
// vanish under it.
void Sky(Canvas& c, const Frame& f, unsigned top, unsigned bottom) {
  c.Fill(f.plate, VerticalGradient(0, Hex(top), f.h, Hex(bottom)));
}

// Gently rolling ground from y (as a share of the height) to the bottom.
Shape Hills(const Frame& f, float y, float amplitude, float phase) {
  // The wave makes one and a half periods across any width. The amplitude is in pixels, not a
  // share of the height, so 10 is about 8% of a banner but 4% of a tile. Different phases keep two
  // layers of hills from running parallel.
  std::vector<Vec> pts;
  const int steps = 48;
  // The bound is inclusive, so the last sample falls exactly on the right edge.
  for (int i = 0; i <= steps; ++i) {
    const float x = f.w * i / steps;
    pts.push_back({x, f.h * y + amplitude * std::sin(x / f.w * 2 * kPi * 1.5f + phase)});
  }
  // The closing corners lie 2 px outside the picture, which keeps the polygon's side and bottom
  // edges out of sight once it is clipped.
  pts.push_back({f.w + 2, f.h + 2});
  pts.push_back({-2, f.h + 2});
  return f.Clip(Polygon(pts));
}

// Tyre and hub are one shape in one colour; the gap between them shows whatever was painted
// behind.
Shape Wheel(Vec c, float r) { return Union(Ring(c, r * 0.8f, r * 0.32f), Circle(c, r * 0.2f)); }

// --- The games ------------------------------------------------------------------------------

void RooftopRacer(Canvas& c, const Frame& f) {
  Sky(c, f, 0x1b1446, 0x5b2a86);
  // On a wide banner the moon moves left to x = 348, clear of the play badge, which starts near x
  // = 407.
  c.Fill(Circle({f.w * (f.wide ? 0.68f : 0.82f), f.h * 0.22f}, f.unit() * 0.12f), Hex(0xfff2c4));
  // The skyline, with lit windows.
  const int blocks = f.wide ? 14 : 8;
  for (int i = 0; i < blocks; ++i) {
    const float bw = f.w / blocks, x0 = i * bw;
    // The sine stands in for a random height but repeats on every run. Tops fall between 0.35 and
    // 0.6 of the height; block 0 gets sin 0 and so is the tallest.
    const float top = f.h * (0.35f + 0.25f * std::fabs(std::sin(i * 1.7f)));
    c.Fill(f.Clip(RoundRect(x0 + 1, top, x0 + bw - 1, f.h + 4, 2)), Hex(0x120d2e));
    // Windows sit on an 8 x 10 px grid and end just above the road. A sine of the position decides
    // which are lit, so the pattern is fixed.
    for (float y = top + 6; y < f.h * 0.78f; y += 10)
      for (float x = x0 + 5; x < x0 + bw - 6; x += 8)
        if (std::sin(x * 12.9f + y * 78.2f) > 0.1f)
          c.Fill(RoundRect(x, y, x + 3.5f, y + 5, 1), Hex(0xffd86b, 0.85f));
  }
  // Painted after the skyline, because the towers run down to the bottom edge and the road has to
  // hide their feet.
  c.Fill(f.Clip(RoundRect(-4, f.h * 0.8f, f.w + 4, f.h + 4, 0)), Hex(0x2b2b3a));
  c.Fill(f.Clip(RoundRect(-4, f.h * 0.8f, f.w + 4, f.h * 0.8f + 3, 0)), Hex(0xff4f8b));
  // The car.
  const Vec p = f.hero();
  const float u = f.unit();
  // Only x comes from the hero point; y is the road's top edge, so the two 0.8 factors must change
  // together.
  const Vec base{p.x, f.h * 0.8f};
  const Shape body = Union(
      RoundRect(base.x - u * 0.42f, base.y - u * 0.26f, base.x + u * 0.42f, base.y - u * 0.08f, u * 0.06f),
      Polygon({{base.x - u * 0.2f, base.y - u * 0.25f},
               {base.x - u * 0.1f, base.y - u * 0.4f},
               {base.x + u * 0.16f, base.y - u * 0.4f},
               {base.x + u * 0.28f, base.y - u * 0.25f}}));
  // The soft pass goes under the crisp body, so only its glow around the outline stays visible.
  c.FillSoft(body, Hex(0xff4f8b, 0.6f), u * 0.06f);
  c.Fill(body, VerticalGradient(base.y - u * 0.4f, Hex(0xff7aa8), base.y - u * 0.08f, Hex(0xc0245a)));
  c.Fill(Polygon({{base.x - u * 0.08f, base.y - u * 0.26f},
                  {base.x - u * 0.03f, base.y - u * 0.36f},
                  {base.x + u * 0.13f, base.y - u * 0.36f},
                  {base.x + u * 0.2f, base.y - u * 0.26f}}),
         Hex(0x9fe8ff));
  for (float dx : {-0.25f, 0.25f})
    c.Fill(Wheel({base.x + u * dx, base.y - u * 0.07f}, u * 0.1f), Hex(0x101018));
  // Speed lines.
  for (int i = 0; i < 3; ++i) {
    // Higher lines start closer to the car: the first runs from 0.9 to 0.5 units behind it, the
    // third from 0.7 to 0.5.
    const float y = base.y - u * (0.14f + 0.09f * i);
    c.Fill(Capsule({base.x - u * (0.9f - 0.1f * i), y}, {base.x - u * 0.5f, y}, 1.6f), Hex(0xffffff, 0.6f));
  }
}

void SkyHopper(Canvas& c, const Frame& f) {
  Sky(c, f, 0x58b7ff, 0xd8f1ff);
  c.FillSoft(Circle({f.w * 0.86f, f.h * 0.2f}, f.unit() * 0.14f), Hex(0xfff3a0), f.unit() * 0.05f);
  // Three puffs over a rounded base, sized by the middle puff's radius s. The cloud reaches 1.7 s
  // to the left of its anchor and 1.9 s to the right.
  auto cloud = [&](Vec at, float s) {
    return Union(
        Union(Circle(at, s), Circle({at.x + s * 1.1f, at.y + s * 0.2f}, s * 0.8f)),
        Union(Circle({at.x - s * 1.0f, at.y + s * 0.3f}, s * 0.7f),
              RoundRect(at.x - s * 1.6f, at.y + s * 0.2f, at.x + s * 1.8f, at.y + s * 0.9f, s * 0.35f)));
  };
  const int clouds = f.wide ? 5 : 3;
  for (int i = 0; i < clouds; ++i) {
    // Since i / clouds stays below 1, the last of five clouds sits at 0.78 of the width.
    const Vec at{f.w * (0.1f + 0.85f * i / clouds), f.h * (0.25f + 0.45f * std::fabs(std::sin(i * 2.3f)))};
    c.Fill(f.Clip(cloud(at, f.unit() * 0.09f)), Hex(0xffffff, 0.9f));
  }
  c.Fill(Hills(f, 0.88f, 4, 0.5f), Hex(0x7ccf6a));
  // The little plane, climbing.
  const Vec p = f.hero();
  const float u = f.unit();
  // The plane is laid out around (0, 0) in units of a hundredth of the figure's size, nose towards
  // +x. With y growing downwards, a negative angle lifts the nose.
  const Place tilt = Place::At(p, u / 100.0f, -12);
  const Shape fuselage = Moved(Capsule({-38, 0}, {34, 0}, 11), tilt);
  const Shape wing = Moved(RoundRect(-8, -30, 10, 30, 6), tilt);
  const Shape tail = Moved(Polygon({{-44, -2}, {-34, -24}, {-26, -24}, {-28, -2}}), tilt);
  // The shadow is the finished outline moved down, not tilted again, and it must come before the
  // plane that covers most of it.
  c.FillSoft(Moved(Union(fuselage, wing), Place::At({0, u * 0.06f})), Rgba{0, 0, 0, 0.15f}, u * 0.04f);
  c.Fill(wing, Hex(0xd6332f));
  // The gradient is given in canvas coordinates, hence p and u here rather than the plane's own
  // units.
  c.Fill(fuselage, VerticalGradient(p.y - u * 0.15f, Hex(0xff6b5a), p.y + u * 0.15f, Hex(0xc42222)));
  c.Fill(tail, Hex(0xd6332f));
  c.Fill(Moved(Circle({12, -3}, 5), tilt), Hex(0x9fe8ff));
  c.Fill(Moved(Capsule({38, -14}, {38, 14}, 2.5f), tilt), Hex(0x333333, 0.7f));
}

void DeepDiver(Canvas& c, const Frame& f) {
  Sky(c, f, 0x1aa6b7, 0x06324a);
  // Each shaft leans left by 0.05 of the width or a little more on its way down, and is faint
  // enough for the water to show through.
  for (int i = 0; i < 5; ++i)  // light shafts from the surface
    c.Fill(f.Clip(Polygon({{f.w * (0.1f + 0.2f * i), -2},
                           {f.w * (0.16f + 0.2f * i), -2},
                           {f.w * (0.05f + 0.2f * i), f.h + 2},
                           {f.w * (0.0f + 0.2f * i), f.h + 2}})),
           Rgba{1, 1, 1, 0.06f});
  c.Fill(Hills(f, 0.9f, 5, 2.0f), Hex(0xd9c27a));
  for (int i = 0; i < (f.wide ? 9 : 5); ++i) {  // seaweed
    // The wider step on a tile spreads fewer plants over a similar span: nine end at 0.93 of the
    // width, five at 0.84.
    const float x = f.w * (0.05f + 0.11f * i * (f.wide ? 1.0f : 1.8f));
    c.Fill(f.Clip(Arc({x + 18, f.h * 0.95f}, 18, 4, 180, 250)), Hex(0x2fa35a));
  }
  const Vec p = f.hero();
  const float u = f.unit();
  const Shape hull = Capsule({p.x - u * 0.32f, p.y}, {p.x + u * 0.3f, p.y}, u * 0.16f);
  const Shape tower = RoundRect(p.x - u * 0.08f, p.y - u * 0.3f, p.x + u * 0.12f, p.y - u * 0.08f, u * 0.04f);
  const Shape fin = Polygon(
      {{p.x - u * 0.44f, p.y}, {p.x - u * 0.56f, p.y - u * 0.16f}, {p.x - u * 0.56f, p.y + u * 0.16f}});
  // Hull, tower and fin are joined before filling, so one gradient runs from the tower's top to
  // the hull's bottom without seams.
  c.Fill(Union(Union(hull, tower), fin),
         VerticalGradient(p.y - u * 0.3f, Hex(0xffe14d), p.y + u * 0.16f, Hex(0xe59a00)));
  for (float dx : {-0.16f, 0.02f, 0.2f}) {
    // The dark disc is 0.02 units larger than the glass painted over it, and that difference is
    // the porthole's rim.
    c.Fill(Circle({p.x + u * dx, p.y}, u * 0.065f), Hex(0x7a5300));
    c.Fill(Circle({p.x + u * dx, p.y}, u * 0.045f), Hex(0xbdf4ff));
  }
  for (int i = 0; i < 6; ++i)
    c.Fill(
        Ring({p.x + u * (0.35f + 0.07f * i), p.y - u * (0.2f + 0.12f * i)}, u * (0.025f + 0.008f * i), 1.5f),
        Hex(0xffffff, 0.7f));
}

void PixelFarm(Canvas& c, const Frame& f) {
  Sky(c, f, 0x8fd3ff, 0xfff1c9);
  c.Fill(Circle({f.w * 0.84f, f.h * 0.26f}, f.unit() * 0.13f), Hex(0xffc93c));
  c.Fill(Hills(f, 0.68f, 8, 0.0f), Hex(0x8bd05a));
  // The nearer hill is painted second and with another phase, so it overlaps the far one without
  // copying its outline.
  c.Fill(Hills(f, 0.8f, 6, 2.4f), Hex(0x5fb043));
  const Vec p = f.hero();
  const float u = f.unit();
  const float ground = f.h * 0.86f;
  const Shape walls = RoundRect(p.x - u * 0.28f, ground - u * 0.38f, p.x + u * 0.28f, ground, 2);
  // The eaves lie 0.02 units below the top of the walls, so the overlap leaves no line of sky
  // between them.
  const Shape roof = Polygon({{p.x - u * 0.34f, ground - u * 0.36f},
                              {p.x, ground - u * 0.62f},
                              {p.x + u * 0.34f, ground - u * 0.36f}});
  c.Fill(walls, Hex(0xc8332b));
  c.Fill(roof, Hex(0x7a1f1a));
  const Shape door = RoundRect(p.x - u * 0.1f, ground - u * 0.24f, p.x + u * 0.1f, ground, 1);
  c.Fill(door, Hex(0xffffff));
  // The crossed planks have round ends that stick out past the door's corners; the intersection
  // trims them.
  c.Fill(Intersect(Union(Capsule({p.x - u * 0.1f, ground - u * 0.24f}, {p.x + u * 0.1f, ground}, 2),
                         Capsule({p.x + u * 0.1f, ground - u * 0.24f}, {p.x - u * 0.1f, ground}, 2)),
                   door),
         Hex(0xc8332b));
  c.Fill(RoundRect(p.x - u * 0.06f, ground - u * 0.5f, p.x + u * 0.06f, ground - u * 0.4f, 1), Hex(0xffffff));
  // The fence.
  for (float x = 4; x < f.w; x += 14)
    if (std::fabs(x - p.x) > u * 0.34f)
      c.Fill(RoundRect(x, ground - 12, x + 4, ground + 4, 1.5f), Hex(0xf6e7c8));
  c.Fill(f.Clip(RoundRect(-2, ground - 8, f.w + 2, ground - 5, 1)), Hex(0xf6e7c8));
}

void RocketJump(Canvas& c, const Frame& f) {
  Sky(c, f, 0x05061a, 0x2a1458);
  for (int i = 0; i < (f.wide ? 60 : 40); ++i) {
    // Wrapping fixed strides around the canvas scatters the stars the same way each run. On the
    // banner, star 6 gets x = 583.8 - 512 = 71.8 and y = 323.4 - 256 = 67.4.
    const float x = std::fmod(i * 97.3f, f.w), y = std::fmod(i * 53.9f, f.h);
    c.Fill(Circle({x, y}, 0.8f + std::fmod(i * 0.37f, 1.2f)), Hex(0xffffff, 0.8f));
  }
  const Vec planet{f.w * 0.84f, f.h * 0.7f};
  const float pr = f.unit() * 0.22f;
  // The gradient's centre is moved up and left to suggest light from there. The disc's farthest
  // point is about 1.57 radii from it, so a reach of 1.6 just covers the planet.
  c.Fill(Circle(planet, pr), RadialGradient({planet.x - pr * 0.4f, planet.y - pr * 0.4f}, pr * 1.6f,
                                            Hex(0x7fe0c4), Hex(0x1f6f8b)));
  c.Fill(Subtract(Moved(Ring({0, 0}, pr * 1.5f, pr * 0.12f), Place::At(planet, 1, -18)),
                  Intersect(Circle(planet, pr),
                            RoundRect(planet.x - pr * 2, planet.y - pr * 2, planet.x + pr * 2, planet.y, 0))),
         Hex(0xffd1a1, 0.9f));
  const Vec p = f.hero();
  const float u = f.unit();
  // The rocket is laid out pointing up, towards -y, and a positive angle leans it to the right.
  const Place tilt = Place::At(p, u / 100.0f, 35);
  // The flame starts at y = 30 while the hull reaches y = 37, so the hull painted later hides the
  // flame's root.
  const Shape flame = Moved(Polygon({{-10, 30}, {0, 62}, {10, 30}}), tilt);
  c.FillSoft(flame, Hex(0xffb020, 0.9f), u * 0.05f);
  c.Fill(Moved(Polygon({{-6, 30}, {0, 50}, {6, 30}}), tilt), Hex(0xfff1a0));
  // The nose cone's base is 26 wide, twice the hull's radius of 13, so the two join flush.
  const Shape body =
      Moved(Union(Capsule({0, -30}, {0, 24}, 13), Polygon({{-13, -30}, {0, -52}, {13, -30}})), tilt);
  const Shape fins =
      Moved(Union(Polygon({{-13, 8}, {-26, 32}, {-12, 28}}), Polygon({{13, 8}, {26, 32}, {12, 28}})), tilt);
  c.Fill(fins, Hex(0xe23b3b));
  c.Fill(body, Hex(0xf2f4f8));
  c.Fill(Moved(Circle({0, -10}, 6), tilt), Hex(0x3aa0ff));
  c.Fill(Moved(Ring({0, -10}, 6, 2), tilt), Hex(0x8a93a6));
}

void SnowSlope(Canvas& c, const Frame& f) {
  Sky(c, f, 0x9ec9ff, 0xeef6ff);
  // Here x and half are pixels, while peak is a share of the height measured from the top.
  auto mountain = [&](float x, float peak, float half, unsigned colour) {
    const Shape m = Polygon({{x - half, f.h + 2}, {x, f.h * peak}, {x + half, f.h + 2}});
    c.Fill(f.Clip(m), Hex(colour));
    // The snow cap is the mountain cut by a horizontal band, so it follows the sides whatever
    // their steepness.
    c.Fill(f.Clip(Intersect(m, RoundRect(x - half, f.h * peak - 2, x + half, f.h * (peak + 0.18f), 0))),
           Hex(0xffffff));
  };
  const int peaks = f.wide ? 5 : 3;
  // Half a base equals the distance between peaks, so each mountain's foot reaches below its
  // neighbour's summit. Peak heights alternate between 0.15 and 0.25.
  for (int i = 0; i < peaks; ++i)
    mountain(f.w * (0.1f + 0.9f * i / peaks), 0.15f + 0.1f * (i % 2), f.w / peaks * 0.9f, 0x6f86b8);
  // The slope itself and pines.
  c.Fill(f.Clip(Polygon({{-2, f.h * 0.55f}, {f.w + 2, f.h * 0.95f}, {f.w + 2, f.h + 2}, {-2, f.h + 2}})),
         Hex(0xffffff));
  for (int i = 0; i < (f.wide ? 6 : 3); ++i) {
    const float x = f.w * (0.55f + 0.08f * i * (f.wide ? 1.0f : 1.4f));
    // The slope's surface at x is h * (0.55 + 0.4 * x / w). The skier and the snow puffs repeat
    // this formula, so it must change together with the slope polygon. At x = 0.55 w it gives 0.77
    // h.
    const float base = f.h * (0.55f + 0.4f * x / f.w) - 2;
    c.Fill(Polygon({{x - 10, base}, {x, base - 30}, {x + 10, base}}), Hex(0x1f6b45));
    c.Fill(Polygon({{x - 7, base - 16}, {x, base - 38}, {x + 7, base - 16}}), Hex(0x2a8a59));
  }
  const Vec p = f.hero();
  const float u = f.unit();
  // The same slope is steeper on a tile: about 5.7 degrees on the banner (51.2 over 512) and 21.8
  // on the tile (102.4 over 256).
  const float slope = std::atan2(f.h * 0.4f, f.w) / kPi * 180;
  // The origin is the point under the skier, 2 px above the snow, so the skis lie at y = 0 and the
  // body goes into negative y.
  const Place lean = Place::At({p.x, f.h * (0.55f + 0.4f * p.x / f.w) - 2}, u / 100.0f, slope);
  c.Fill(Moved(Capsule({-34, 0}, {30, 0}, 2.5f), lean), Hex(0x222a3a));  // skis
  c.Fill(Moved(Capsule({-4, -6}, {6, -34}, 7), lean), Hex(0xff7a1a));    // body
  c.Fill(Moved(Circle({10, -46}, 8), lean), Hex(0xffd8b0));              // head
  c.Fill(Moved(Arc({10, -46}, 8, 5, 180, 360), lean), Hex(0x2b59c3));    // hat
  c.Fill(Moved(Capsule({4, -28}, {-24, -12}, 2), lean), Hex(0x555555));  // pole
  for (int i = 0; i < 4; ++i)
    c.Fill(Circle({p.x - u * (0.4f + 0.12f * i),
                   f.h * (0.55f + 0.4f * (p.x - u * (0.4f + 0.12f * i)) / f.w) - 6},
                  3.0f - 0.5f * i),
           Hex(0xdde8ff));
}

void DesertDrift(Canvas& c, const Frame& f) {
  Sky(c, f, 0xff8a3d, 0xffd27a);
  c.Fill(Circle({f.w * 0.78f, f.h * 0.45f}, f.unit() * 0.3f), Hex(0xfff0b0, 0.9f));
  c.Fill(Hills(f, 0.7f, 10, 1.0f), Hex(0xe0a050));
  c.Fill(Hills(f, 0.82f, 7, 3.5f), Hex(0xc47c32));
  // s scales a cactus 34 units tall from base to upper centre point. Each arm is a level piece and
  // an upright one whose round ends form the elbow.
  auto cactus = [&](float x, float base, float s) {
    c.Fill(Union(Capsule({x, base}, {x, base - 34 * s}, 5 * s),
                 Union(Union(Capsule({x, base - 14 * s}, {x - 11 * s, base - 14 * s}, 3.5f * s),
                             Capsule({x - 11 * s, base - 14 * s}, {x - 11 * s, base - 26 * s}, 3.5f * s)),
                       Union(Capsule({x, base - 20 * s}, {x + 10 * s, base - 20 * s}, 3.5f * s),
                             Capsule({x + 10 * s, base - 20 * s}, {x + 10 * s, base - 30 * s}, 3.5f * s)))),
           Hex(0x2e7d4f));
  };
  cactus(f.w * 0.62f, f.h * 0.86f, f.unit() / 110);
  // On a tile this spot is at x = 20, where the buggy's dust lies, so the second cactus appears
  // only on the banner.
  if (f.wide) cactus(f.w * 0.08f, f.h * 0.9f, f.unit() / 150);
  // A buggy sliding sideways in a cloud of dust.
  const Vec p = f.hero();
  const float u = f.unit();
  const Vec base{p.x, f.h * 0.86f};
  // Dust is painted before the buggy, and the puff farther back is smaller and fainter.
  c.FillSoft(Circle({base.x - u * 0.42f, base.y - u * 0.05f}, u * 0.14f), Hex(0xf3d6a6, 0.8f), u * 0.08f);
  c.FillSoft(Circle({base.x - u * 0.62f, base.y - u * 0.1f}, u * 0.1f), Hex(0xf3d6a6, 0.6f), u * 0.08f);
  // The tilt turns about the ground point below the buggy, so its parts use negative y for height.
  const Place tilt = Place::At(base, u / 100.0f, -8);
  c.Fill(Moved(Union(RoundRect(-36, -30, 36, -12, 6), Capsule({-18, -30}, {8, -44}, 3)), tilt),
         Hex(0x2b6fd6));
  c.Fill(Moved(Capsule({8, -44}, {24, -30}, 3), tilt), Hex(0x2b6fd6));
  for (float dx : {-24.0f, 24.0f}) c.Fill(Moved(Wheel({dx, -10}, 12), tilt), Hex(0x1b1b1b));
}

void Flipline(Canvas& c, const Frame& f) {
  Sky(c, f, 0x3d9df2, 0xffd08a);
  c.Fill(Hills(f, 0.78f, 9, 0.8f), Hex(0x6e5a48));
  c.Fill(f.Clip(RoundRect(-2, f.h * 0.86f, f.w + 2, f.h + 2, 0)), Hex(0x3b2f27));
  const Vec p = f.hero();
  const float u = f.unit();
  // The bike in the middle of a back flip, with the flip's arc behind it.
  c.Fill(Arc({p.x, p.y + u * 0.02f}, u * 0.4f, u * 0.05f, 200, 330), Hex(0xffffff, 0.8f));
  // The arrowhead sits on the arc's 330 degree end, at the upper right; changing the arc's radius
  // or end angle means moving these points too.
  c.Fill(Polygon({{p.x + u * 0.36f, p.y - u * 0.26f},
                  {p.x + u * 0.5f, p.y - u * 0.16f},
                  {p.x + u * 0.3f, p.y - u * 0.1f}}),
         Hex(0xffffff, 0.8f));
  // Dividing by 150 makes the bike smaller than the other figures: its 92 units take 78.5 px on
  // the banner, inside an arc 102 px across.
  const Place tilt = Place::At({p.x, p.y + u * 0.08f}, u / 150.0f, -28);
  // Only built here; it is filled after the wheels so that its ends cover the hubs.
  const Shape frame = Moved(Union(Union(Capsule({-30, 0}, {0, -18}, 4), Capsule({0, -18}, {30, 0}, 4)),
                                  Union(Capsule({0, -18}, {22, -34}, 3.5f),
                                        Polygon({{-22, -22}, {10, -26}, {6, -16}, {-18, -14}}))),
                            tilt);
  c.Fill(Moved(Wheel({-30, 0}, 16), tilt), Hex(0x1c1f26));
  c.Fill(Moved(Wheel({30, 0}, 16), tilt), Hex(0x1c1f26));
  c.Fill(frame, Hex(0x3ccf4e));
  c.Fill(Moved(Circle({-2, -46}, 7), tilt), Hex(0xe8413a));              // helmet
  c.Fill(Moved(Capsule({-6, -38}, {-2, -22}, 5), tilt), Hex(0x1c1f26));  // rider
  c.Fill(Moved(Capsule({-2, -34}, {20, -34}, 2.5f), tilt), Hex(0x1c1f26));
}

// A new game needs a painter and a row here, nothing more. The table is built on first use and
// lives until the program ends, so references to it stay valid.
const std::vector<std::pair<Game, Painter>>& All() {
  static const std::vector<std::pair<Game, Painter>> all = {
      {{"racer"}, RooftopRacer}, {{"hopper"}, SkyHopper}, {{"diver"}, DeepDiver},   {{"farm"}, PixelFarm},
      {{"rocket"}, RocketJump},  {{"slope"}, SnowSlope},  {{"drift"}, DesertDrift}, {{"flipline"}, Flipline},
  };
  return all;
}

// A round play badge on the right of a wide banner, in the picture's own light.
void PlayBadge(Canvas& c, const Frame& f) {
  const Vec at{f.w * 0.86f, f.h * 0.5f};
  const float r = f.h * 0.26f;
  c.FillSoft(Circle({at.x, at.y + 3}, r), Rgba{0, 0, 0, 0.35f}, 6);
  c.Fill(Circle(at, r), Hex(0xffffff, 0.92f));
  // The triangle runs from -0.3 r to 0.5 r, not evenly about the centre, because that puts its
  // centre of mass within 0.04 r of the middle.
  c.Fill(Grow(Polygon({{at.x - r * 0.3f, at.y - r * 0.45f},
                       {at.x + r * 0.5f, at.y},
                       {at.x - r * 0.3f, at.y + r * 0.45f}}),
              2),
         Hex(0x1c1f26));
}

Canvas Draw(const Painter& paint, int width, int height) {
  Canvas c(width, height);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // Taken from the shorter side: 15.4 px on the banner, 30.7 px on the tile.
  const float radius = std::min(w, h) * 0.12f;
  Frame f{w, h, width > height, RoundRect(1, 1, w - 1, h - 1, radius)};
  paint(c, f);
  if (f.wide) PlayBadge(c, f);
  // The rim comes last so that no scenery covers it. The cut-out is 3 px further in and its corner
  // radius 3 px smaller, which keeps the rim equally thick around the corners.
  c.Fill(Subtract(f.plate, RoundRect(4, 4, w - 4, h - 4, radius - 3)), Hex(0xffffff, 0.85f));
  return c;
}

}  // namespace

// Copies the ids once, in table order, so callers never see the painters.
const std::vector<Game>& Games() {
  static const std::vector<Game> games = [] {
    std::vector<Game> out;
    for (const auto& [g, p] : All()) out.push_back(g);
    return out;
  }();
  return games;
}

bool WriteBanners(const std::filesystem::path& dir) {
  bool ok = true;
  for (const auto& [game, paint] : All()) {
    for (const auto& [suffix, w, h] :
         {std::tuple{"_main.png", 512, 128}, std::tuple{"_tile.png", 256, 256}}) {
      const std::filesystem::path file = dir / (game.id + suffix);
      // A failed file is reported and the loop goes on, so one run names every picture that could
      // not be written.
      if (!Draw(paint, w, h).WritePng(file)) {
        std::fprintf(stderr, "bannergen: cannot write %s\n", file.string().c_str());
        ok = false;
      }
    }
  }
  return ok;
}

}  // namespace bannergen
