#include "Textures.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Raster.h"

namespace assetgen {

namespace {

const Rgba kWhite{1, 1, 1, 1};
const Rgba kInk = Hex(0x1c1f26);
const Rgba kShadow{0, 0, 0, 0.35f};
const Rgba kThrottle = Hex(0x3ccf4e);
const Rgba kBrake = Hex(0xe8413a);
const Rgba kLean = Hex(0x3d9df2);

constexpr float kDeg = 3.14159265358979323846f / 180.0f;

Vec Polar(Vec c, float r, float degrees) {
  return {c.x + r * std::cos(degrees * kDeg), c.y + r * std::sin(degrees * kDeg)};
}

// A triangle arrow head with its tip at `tip`, pointing along `degrees`.
Shape ArrowHead(Vec tip, float degrees, float length, float width) {
  const Vec back = Polar(tip, length, degrees + 180);
  return Polygon({tip, Polar(back, width / 2, degrees + 90), Polar(back, width / 2, degrees - 90)});
}

// A curved arrow along a circle from a0 to a1 (clockwise on screen when a1 > a0), with its
// head at a1; a counter-clockwise arrow has a1 < a0.
Shape CurvedArrow(Vec c, float r, float width, float a0, float a1) {
  const bool clockwise = a1 > a0;
  const float headLength = width * 2.2f;
  const float headAngle = headLength / r / kDeg;  // the part of the circle the head covers
  const float bodyEnd = clockwise ? a1 - headAngle * 0.6f : a1 + headAngle * 0.6f;
  Shape body = clockwise ? Arc(c, r, width, a0, bodyEnd) : Arc(c, r, width, bodyEnd, a0);
  const Vec tip = Polar(c, r, a1);
  const float tangent =
      a1 + (clockwise ? 90.0f : -90.0f) - (clockwise ? headAngle * 0.5f : -headAngle * 0.5f);
  return Union(body, ArrowHead(tip, tangent, headLength, width * 2.6f));
}

// A straight arrow from a to b.
Shape StraightArrow(Vec a, Vec b, float width) {
  const Vec d = b - a;
  const float angle = std::atan2(d.y, d.x) / kDeg;
  const float len = std::sqrt(d.x * d.x + d.y * d.y);
  const float head = width * 2.4f;
  const Vec neck = a + d * ((len - head * 0.8f) / len);
  return Union(Capsule(a, neck, width / 2), ArrowHead(b, angle, head, width * 2.8f));
}

// The motocross bike with its rider, facing right, in its own units (about 200 x 150,
// origin between the wheels at axle height, y down). Wheels keep their spokes open.
Shape BikeShape() {
  auto wheel = [](Vec c) {
    Shape tyre = Ring(c, 25, 11);
    Shape hub = Circle(c, 6);
    Shape spokes = Union(Capsule(Polar(c, 22, 0), Polar(c, 22, 180), 2.2f),
                         Union(Capsule(Polar(c, 22, 60), Polar(c, 22, 240), 2.2f),
                               Capsule(Polar(c, 22, 120), Polar(c, 22, 300), 2.2f)));
    return Union(tyre, Union(hub, spokes));
  };
  const Vec rear{-62, 0}, front{66, 0};
  Shape s = Union(wheel(rear), wheel(front));
  s = Union(s, Capsule(rear, {-8, -26}, 5));          // swingarm
  s = Union(s, Capsule(front, {40, -66}, 5));         // fork
  s = Union(s, Capsule({34, -70}, {50, -74}, 3.5f));  // handlebar
  s = Union(
      s,
      Polygon({{-52, -50}, {-6, -54}, {30, -64}, {42, -50}, {14, -30}, {-20, -26}, {-36, -40}}));  // seat and
                                                                                                   // tank
  s = Union(s, Polygon({{-40, -50}, {-96, -46}, {-92, -38}, {-40, -40}}));  // rear fender
  s = Union(s, RoundRect(-18, -36, 16, -6, 6));                             // engine
  s = Union(s, Capsule({-4, -10}, {-48, -16}, 3.5f));                       // exhaust pipe
  s = Union(s, Arc(front, 34, 5, 215, 300));                                // front fender
  // The rider, standing on the pegs and leaning over the bars.
  s = Union(s, Circle({14, -112}, 14));              // helmet
  s = Union(s, Capsule({24, -112}, {36, -106}, 4));  // visor peak
  s = Union(s, Capsule({-14, -64}, {6, -96}, 11));   // torso
  s = Union(s, Capsule({2, -92}, {26, -84}, 5.5f));  // upper arm
  s = Union(s, Capsule({26, -84}, {40, -72}, 5));    // forearm
  s = Union(s, Capsule({-14, -62}, {14, -46}, 8));   // thigh
  s = Union(s, Capsule({14, -46}, {0, -24}, 6.5f));  // shin
  s = Union(s, Capsule({0, -24}, {12, -22}, 4.5f));  // boot
  return s;
}

Shape Bike(const Place& place) { return Moved(BikeShape(), place); }

// --- Touch-control icons: a dark translucent plate with a white ring and a white symbol ---

using Symbol = std::function<Shape(Vec centre, float size)>;

void DrawIconPlate(Canvas& c, Vec centre, float radius) {
  c.FillSoft(Circle(centre + Vec{0, radius * 0.04f}, radius), Rgba{0, 0, 0, 0.3f}, radius * 0.08f);
  c.Fill(Circle(centre, radius), RadialGradient(centre + Vec{0, -radius * 0.4f}, radius * 1.4f,
                                                Hex(0x4a5160, 0.7f), Hex(0x15171c, 0.7f)));
  c.Fill(Ring(centre, radius * 0.95f, radius * 0.08f), Rgba{1, 1, 1, 0.9f});
}

void DrawIcon(Canvas& c, Vec centre, float radius, const Symbol& symbol) {
  DrawIconPlate(c, centre, radius);
  const Shape s = symbol(centre, radius);
  c.FillSoft(Moved(s, Place::At({0, radius * 0.04f})), Rgba{0, 0, 0, 0.4f}, radius * 0.05f);
  c.Fill(s, kWhite);
}

Shape ThrottleSymbol(Vec c, float r) {
  // Two play triangles: "go faster".
  const float h = r * 0.34f;
  auto tri = [&](float x) {
    return Grow(
        Polygon({{x - h * 0.55f, c.y - h * 0.8f}, {x + h * 0.75f, c.y}, {x - h * 0.55f, c.y + h * 0.8f}}),
        r * 0.04f);
  };
  return Union(tri(c.x - h * 0.55f), tri(c.x + h * 0.7f));
}

Shape BrakeSymbol(Vec c, float r) {
  const float h = r * 0.32f;
  return RoundRect(c.x - h, c.y - h, c.x + h, c.y + h, r * 0.08f);
}

Shape LeanSymbol(Vec c, float r, bool back) {
  // The bike tipping back (wheelie) or forward, under a curved arrow the way it turns.
  const Shape bike = Bike(Place::At({c.x, c.y + r * 0.36f}, r * 0.0052f, back ? -22.0f : 22.0f));
  const Shape arrow = back ? CurvedArrow({c.x, c.y + r * 0.2f}, r * 0.6f, r * 0.1f, -35, -145)
                           : CurvedArrow({c.x, c.y + r * 0.2f}, r * 0.6f, r * 0.1f, -145, -35);
  return Union(bike, arrow);
}

Shape UndoSymbol(Vec c, float r) {
  // A hooked arrow turning back: start again.
  return CurvedArrow({c.x + r * 0.05f, c.y + r * 0.02f}, r * 0.36f, r * 0.13f, 110, -160);
}

Shape OllieSymbol(Vec c, float r) {
  // An arrow leaping up off the ground.
  const Shape ground =
      Capsule({c.x - r * 0.5f, c.y + r * 0.42f}, {c.x + r * 0.5f, c.y + r * 0.42f}, r * 0.05f);
  const Shape jump = StraightArrow({c.x, c.y + r * 0.28f}, {c.x, c.y - r * 0.5f}, r * 0.16f);
  return Union(ground, jump);
}

Shape HomeSymbol(Vec c, float r) {
  // A house: leave to the menu.
  const float w = r * 0.36f;
  const Shape roof = Grow(
      Polygon({{c.x, c.y - r * 0.5f}, {c.x + w * 1.3f, c.y - r * 0.05f}, {c.x - w * 1.3f, c.y - r * 0.05f}}),
      r * 0.03f);
  const Shape walls = RoundRect(c.x - w, c.y - r * 0.12f, c.x + w, c.y + r * 0.42f, r * 0.04f);
  const Shape door = RoundRect(c.x - w * 0.3f, c.y + r * 0.08f, c.x + w * 0.3f, c.y + r * 0.5f, r * 0.04f);
  return Subtract(Union(roof, walls), door);
}

bool Save(const Canvas& c, const std::filesystem::path& dir, const char* name) {
  if (c.WritePng(dir / name)) return true;
  std::fprintf(stderr, "assetgen: cannot write %s\n", (dir / name).string().c_str());
  return false;
}

// --- The pictures -------------------------------------------------------------------------

// White so that the widget's tint gives it its colour; the shading survives the tint.
Canvas Button(int width, int height) {
  Canvas c(width, height);
  const float m = 6, r = (height - 2 * m) * 0.32f;
  const Shape plate = RoundRect(m, m - 2, width - m, height - m - 2, r);
  c.FillSoft(Moved(plate, Place::At({0, 3})), kShadow, 6);
  c.Fill(Grow(plate, 1.5f), Hex(0x8c8c8c));
  c.Fill(plate, VerticalGradient(m, Hex(0xffffff), height - m, Hex(0xcfcfcf)));
  const Shape gloss = Intersect(plate, RoundRect(m + 4, m + 1, width - m - 4, height * 0.5f, r * 0.8f));
  c.Fill(gloss, Rgba{1, 1, 1, 0.5f});
  return c;
}

Canvas Lock() {
  Canvas c(128, 128);
  const Shape shackle = Union(Arc({64, 56}, 25, 12, 180, 360),
                              Union(Capsule({39, 56}, {39, 66}, 6), Capsule({89, 56}, {89, 66}, 6)));
  const Shape body = RoundRect(24, 58, 104, 116, 12);
  c.FillSoft(Moved(Union(shackle, body), Place::At({0, 3})), kShadow, 5);
  c.Fill(Grow(shackle, 3), kInk);
  c.Fill(shackle, VerticalGradient(28, Hex(0xe6e9ee), 66, Hex(0x9aa1ab)));
  c.Fill(Grow(body, 3), kInk);
  c.Fill(body, VerticalGradient(58, Hex(0xffd45a), 116, Hex(0xe09a12)));
  c.Fill(Intersect(body, RoundRect(28, 62, 100, 80, 9)), Rgba{1, 1, 1, 0.3f});
  c.Fill(Union(Circle({64, 82}, 9), Polygon({{59, 84}, {69, 84}, {72, 104}, {56, 104}})), kInk);
  return c;
}

Canvas PageArrow(bool right) {
  Canvas c(128, 128);
  const float s = right ? 1.0f : -1.0f;
  const Shape arrow = Grow(Polygon({{64 - s * 26, 22}, {64 + s * 34, 64}, {64 - s * 26, 106}}), 8);
  c.FillSoft(Moved(arrow, Place::At({0, 4})), kShadow, 6);
  c.Fill(Grow(arrow, 3.5f), kInk);
  c.Fill(arrow, VerticalGradient(14, Hex(0xffffff), 114, Hex(0xd7dde6)));
  return c;
}

Canvas CaptionBand() {
  Canvas c(512, 96);
  const Shape band = RoundRect(4, 8, 508, 88, 40);
  c.FillSoft(band, Rgba{0, 0, 0, 0.55f}, 4);
  c.Fill(Subtract(band, Grow(band, -2.5f)), Rgba{1, 1, 1, 0.28f});
  return c;
}

Canvas ParticleDot() {
  Canvas c(64, 64);
  const Vec centre{32, 32};
  c.Fill(Circle(centre, 31), [centre](Vec p) {
    const Vec d = p - centre;
    const float t = std::min(1.0f, std::sqrt(d.x * d.x + d.y * d.y) / 31.0f);
    const float a = (1 - t * t) * (1 - t * t);
    return Rgba{1, 1, 1, a};
  });
  return c;
}

Canvas TouchIcon(const Symbol& symbol) {
  Canvas c(128, 128);
  DrawIcon(c, {64, 62}, 58, symbol);
  return c;
}

// A key cap with an arrow on it, the arrow in the colour of what the key does.
void DrawKey(Canvas& c, Vec centre, float degrees, Rgba colour) {
  const Shape cap = RoundRect(centre.x - 30, centre.y - 27, centre.x + 30, centre.y + 27, 9);
  c.FillSoft(Moved(cap, Place::At({0, 4})), kShadow, 5);
  c.Fill(Grow(cap, 2), kInk);
  c.Fill(cap, VerticalGradient(centre.y - 27, Hex(0xfafbfc), centre.y + 27, Hex(0xc3c9d2)));
  const Vec tip = Polar(centre, 17, degrees);
  c.Fill(StraightArrow(Polar(centre, 16, degrees + 180), tip, 8), colour);
}

void DrawPanel(Canvas& c) {
  const Shape panel = RoundRect(6, 6, c.Width() - 6.0f, c.Height() - 6.0f, 26);
  c.Fill(panel, VerticalGradient(6, Hex(0x24344a, 0.88f), c.Height() - 6.0f, Hex(0x121a26, 0.88f)));
  c.Fill(Subtract(panel, Grow(panel, -3)), Rgba{1, 1, 1, 0.3f});
}

// What the keys do: up throttle (green), down brake (red), left and right lean (blue). The
// bike beside them shows the same colours: forward, the rear brake, the turn of a lean.
Canvas TutorialKeys() {
  Canvas c(512, 256);
  DrawPanel(c);
  DrawKey(c, {128, 86}, -90, kThrottle);
  DrawKey(c, {60, 154}, 180, kLean);
  DrawKey(c, {128, 154}, 90, kBrake);
  DrawKey(c, {196, 154}, 0, kLean);
  const Vec bike{370, 158};
  c.Fill(Capsule({262, 186}, {482, 186}, 3), Rgba{1, 1, 1, 0.45f});  // the ground
  c.Fill(Bike(Place::At(bike + Vec{0, 8}, 0.62f)), kWhite);
  c.Fill(CurvedArrow(bike + Vec{0, -30}, 84, 9, -100, -150), kLean);  // lean back: nose up
  c.Fill(CurvedArrow(bike + Vec{0, -30}, 84, 9, -80, -30), kLean);    // lean forward: nose down
  c.Fill(StraightArrow({438, 166}, {492, 166}, 9), kThrottle);        // ride forward
  c.Fill(Ring(bike + Vec{-38, 8}, 20, 6), kBrake);                    // the rear wheel's brake
  return c;
}

// The touch-screen version: the on-screen buttons where they sit, around the same bike.
Canvas TutorialTouch() {
  Canvas c(512, 256);
  DrawPanel(c);
  DrawIcon(c, {62, 190}, 36, [](Vec p, float r) { return LeanSymbol(p, r, true); });
  DrawIcon(c, {146, 190}, 36, [](Vec p, float r) { return LeanSymbol(p, r, false); });
  DrawIcon(c, {366, 190}, 36, BrakeSymbol);
  DrawIcon(c, {450, 190}, 36, ThrottleSymbol);
  c.Fill(Bike(Place::At({256, 104}, 0.5f)), kWhite);
  c.Fill(CurvedArrow({256, 84}, 64, 7, -105, -150), kLean);
  c.Fill(CurvedArrow({256, 84}, 64, 7, -75, -30), kLean);
  return c;
}

// A flip: a circular arrow round the bike.
void DrawFlip(Canvas& c, Vec centre, float radius, float width, float bikeScale, float bikeAngle, Rgba arrow,
              Rgba bike, Rgba bikeOutline) {
  const Shape flip = CurvedArrow(centre, radius, width, 120, 400);
  c.FillSoft(Moved(flip, Place::At({0, width * 0.4f})), kShadow, width * 0.6f);
  c.Fill(Grow(flip, width * 0.25f), kInk);
  c.Fill(flip, arrow);
  const Shape b = Bike(Place::At(centre + Vec{0, radius * 0.18f}, bikeScale, bikeAngle));
  c.FillSoft(Moved(b, Place::At({0, width * 0.4f})), kShadow, width * 0.6f);
  c.Fill(Grow(b, width * 0.25f), bikeOutline);
  c.Fill(b, bike);
}

Canvas Logo() {
  Canvas c(512, 256);
  const Shape plate = RoundRect(10, 10, 502, 246, 44);
  c.FillSoft(Moved(plate, Place::At({0, 5})), kShadow, 8);
  c.Fill(Grow(plate, 5), Hex(0x3a1206));
  c.Fill(plate, VerticalGradient(10, Hex(0xffa21a), 246, Hex(0xd8261c)));
  c.Fill(Intersect(plate, RoundRect(20, 16, 492, 110, 36)), Rgba{1, 1, 1, 0.18f});
  // Chequered flags at both ends.
  for (int side = 0; side < 2; ++side) {
    const float x0 = side == 0 ? 40.0f : 400.0f;
    for (int row = 0; row < 6; ++row)
      for (int col = 0; col < 4; ++col) {
        const float x = x0 + col * 18.0f, y = 74 + row * 18.0f;
        c.Fill(RoundRect(x, y, x + 18, y + 18, 1),
               (row + col) % 2 ? Rgba{0.1f, 0.1f, 0.1f, 0.85f} : Rgba{1, 1, 1, 0.9f});
      }
  }
  // Speed streaks behind the flip.
  for (int k = 0; k < 3; ++k) {
    const float y = 150.0f + k * 22.0f;
    c.Fill(Capsule({130.0f - k * 8, y}, {175.0f - k * 4, y}, 4), Rgba{1, 1, 1, 0.6f});
  }
  DrawFlip(c, {270, 124}, 96, 16, 0.78f, -28, kWhite, Hex(0x1e2230), kWhite);
  return c;
}

Canvas Icon() {
  Canvas c(256, 256);
  const Vec centre{128, 128};
  c.FillSoft(Circle(centre + Vec{0, 4}, 120), kShadow, 8);
  c.Fill(Circle(centre, 120), RadialGradient({110, 90}, 170, Hex(0x4fb8ff), Hex(0x1447a8)));
  c.Fill(Ring(centre, 114, 7), Rgba{1, 1, 1, 0.95f});
  DrawFlip(c, centre, 84, 14, 0.72f, -35, Hex(0xffc23a), kWhite, kInk);
  return c;
}

}  // namespace

bool WriteTextures(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  const std::vector<std::pair<const char*, std::function<Canvas()>>> pictures = {
      {"button.png", [] { return Button(256, 96); }},
      {"button_wide.png", [] { return Button(512, 96); }},
      {"lock.png", Lock},
      {"arrow_left.png", [] { return PageArrow(false); }},
      {"arrow_right.png", [] { return PageArrow(true); }},
      {"tutorial_1.png", TutorialKeys},
      {"tutorial_1_touch.png", TutorialTouch},
      {"touch_throttle.png", [] { return TouchIcon(ThrottleSymbol); }},
      {"touch_brake.png", [] { return TouchIcon(BrakeSymbol); }},
      {"touch_left.png", [] { return TouchIcon([](Vec p, float r) { return LeanSymbol(p, r, true); }); }},
      {"touch_right.png", [] { return TouchIcon([](Vec p, float r) { return LeanSymbol(p, r, false); }); }},
      {"touch_undo.png", [] { return TouchIcon(UndoSymbol); }},
      {"touch_ollie.png", [] { return TouchIcon(OllieSymbol); }},
      {"touch_esc.png", [] { return TouchIcon(HomeSymbol); }},
      {"caption_bg.png", CaptionBand},
      {"particle.png", ParticleDot},
      {"logo.png", Logo},
      {"icon.png", Icon},
  };
  bool ok = true;
  for (const auto& [name, make] : pictures) ok = Save(make(), dir, name) && ok;
  return ok;
}

}  // namespace assetgen
