#include "BikeMeshes.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "MeshFile.h"

namespace assetgen {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Colours: a red and white bike, the rider in yellow and black under a white helmet.
constexpr unsigned kRed = 0xe0262b, kWhite = 0xffffff, kBlack = 0x17181b;
constexpr unsigned kSeat = 0x222326, kAlloy = 0xb9bec6, kChrome = 0xe2e6ea, kGold = 0xd1a03a;
constexpr unsigned kEngine = 0x44474d, kEngineLight = 0x8a8f96, kTyre = 0x1d1d1f, kRim = 0xc9cdd3;
constexpr unsigned kSpoke = 0x9ea4ac, kDisc = 0x8d9299, kSpring = 0xf2c21a, kPipe = 0xc8b8a0;
constexpr unsigned kJersey = 0xffdc2a, kPants = 0x1f2024, kBoot = 0xeeeeea, kLens = 0xff7a1a;

// The rig's bodies at rest, as tools/levels/make_bike.py places them: position and turn about z.
struct Body {
  float x, y, degrees;
};
constexpr Body kChassis{0, 0.72f, 0};
constexpr Body kTorso{-0.12f, 1.28f, -25.0f};
constexpr float kWheelRadius = 0.34f;
constexpr V2 kFrontAxle{0.72f, 0.34f};
constexpr V2 kShoulderInTorso{0, 0.25f}, kHipInTorso{0, -0.3f};
constexpr V2 kGrip{0.38f, 1.12f}, kPeg{-0.14f, 0.5f};

V2 Turn(V2 v, float degrees) {
  const float r = degrees * kPi / 180.0f, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
V2 InTorso(V2 local) {
  const V2 t = Turn(local, kTorso.degrees);
  return {kTorso.x + t.x, kTorso.y + t.y};
}
// A limb body: centred between its ends, its +y pointing from b to a.
Body Limb(V2 a, V2 b) {
  const float dx = a.x - b.x, dy = a.y - b.y;
  return {(a.x + b.x) / 2, (a.y + b.y) / 2, std::atan2(-dx, dy) * 180.0f / kPi};
}
float Distance(V2 a, V2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// World (the bike at rest) into a body's own space.
Xform ToBody(const Body& b) { return Xform::Move({-b.x, -b.y, 0}).Then(Xform::RotateZ(-b.degrees)); }

V3 P(float x, float y, float z = 0) { return {x, y, z}; }
V3 P(V2 p, float z = 0) { return {p.x, p.y, z}; }

// A polygon written as x, y pairs.
std::vector<V2> Poly(std::initializer_list<float> xy) {
  std::vector<V2> out;
  for (auto it = xy.begin(); it + 1 < xy.end(); it += 2) out.push_back({*it, *(it + 1)});
  return out;
}

// A face that only the camera's side (-z) ever sees: one polygon at depth z.
void Flat(MeshFile& m, const std::vector<V2>& poly, float z, unsigned rgb) {
  const int col = m.Color(rgb);
  const std::vector<int> tris = Triangulate(poly);
  for (std::size_t k = 0; k + 2 < tris.size(); k += 3)
    m.TriangleOut(P(poly[tris[k]], z), P(poly[tris[k + 1]], z), P(poly[tris[k + 2]], z), P(0, 0, z + 1), col);
}

// A polygon extruded from z0 to z1 without its back cap: a face toward +z is never turned to the
// camera, whichever way the bike flips.
void Slab(MeshFile& m, const std::vector<V2>& poly, float z0, float z1, unsigned rgb) {
  Flat(m, poly, z0, rgb);
  const int col = m.Color(rgb);
  float area = 0;
  const std::size_t n = poly.size();
  for (std::size_t i = 0; i < n; ++i)
    area += poly[i].x * poly[(i + 1) % n].y - poly[(i + 1) % n].x * poly[i].y;
  for (std::size_t i = 0; i < n; ++i) {
    V2 a = poly[i], b = poly[(i + 1) % n];
    if (area < 0) std::swap(a, b);
    // The side of a counter-clockwise edge faces to its right, out of the polygon.
    m.Triangle(P(a, z0), P(b, z0), P(b, z1), col);
    m.Triangle(P(a, z0), P(b, z1), P(a, z1), col);
  }
}

// A thin bar from a to b drawn as a flat strip facing the camera.
void Strip(MeshFile& m, V2 a, V2 b, float width, float z, unsigned rgb) {
  const float l = Distance(a, b);
  if (l <= 0) return;
  const V2 n{-(b.y - a.y) / l * width / 2, (b.x - a.x) / l * width / 2};
  Flat(m, {{a.x - n.x, a.y - n.y}, {b.x - n.x, b.y - n.y}, {b.x + n.x, b.y + n.y}, {a.x + n.x, a.y + n.y}}, z,
       rgb);
}

// A round bar without end caps, for bars whose ends are hidden in other parts.
void Rod(MeshFile& m, V3 from, V3 to, float radius, int sides, unsigned rgb) {
  const int col = m.Color(rgb);
  const V3 d = Normalized(to - from);
  const V3 up = std::fabs(d.y) < 0.9f ? V3{0, 1, 0} : V3{1, 0, 0};
  const V3 u = Normalized(Cross(d, up)), v = Cross(d, u);
  const V3 mid = (from + to) * 0.5f;
  auto ring = [&](V3 c, int i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
    return c + u * (std::cos(a) * radius) + v * (std::sin(a) * radius);
  };
  for (int i = 0; i < sides; ++i) {
    const V3 a0 = ring(from, i), a1 = ring(from, i + 1), b0 = ring(to, i), b1 = ring(to, i + 1);
    m.TriangleOut(a0, a1, b1, mid, col);
    m.TriangleOut(a0, b1, b0, mid, col);
  }
}

std::vector<V2> Circle(V2 c, float r, int n, float startDegrees = 0) {
  std::vector<V2> out;
  for (int i = 0; i < n; ++i) {
    const float a = (startDegrees + 360.0f * static_cast<float>(i) / static_cast<float>(n)) * kPi / 180.0f;
    out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return out;
}

// A flat ring facing the camera.
void Ring(MeshFile& m, float inner, float outer, int n, float z, unsigned rgb) {
  const int col = m.Color(rgb);
  for (int i = 0; i < n; ++i) {
    const float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
    const float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(n);
    const V3 i0 = P(inner * std::cos(a0), inner * std::sin(a0), z),
             i1 = P(inner * std::cos(a1), inner * std::sin(a1), z);
    const V3 o0 = P(outer * std::cos(a0), outer * std::sin(a0), z),
             o1 = P(outer * std::cos(a1), outer * std::sin(a1), z);
    m.TriangleOut(i0, o0, o1, P(0, 0, z + 1), col);
    m.TriangleOut(i0, o1, i1, P(0, 0, z + 1), col);
  }
}

// Race-number digits as seven-segment bars, slanted forward, standing on `at` (the lower
// left corner), facing the camera.
void Digits(MeshFile& m, const std::string& text, V2 at, float height, float z, unsigned rgb) {
  // Segments a b c d e f g as bits 0..6.
  static const int kSegments[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
  const float w = height * 0.55f, t = height * 0.16f, slant = 0.18f, gap = height * 0.18f;
  float x = at.x;
  for (char ch : text) {
    if (ch < '0' || ch > '9') continue;
    const int bits = kSegments[ch - '0'];
    auto bar = [&](float x0, float y0, float x1, float y1) {
      auto s = [&](float px, float py) { return V2{x + px + slant * py, at.y + py}; };
      Flat(m, {s(x0, y0), s(x1, y0), s(x1, y1), s(x0, y1)}, z, rgb);
    };
    const float h = height, mid = height / 2;
    if (bits & 0x01) bar(0, h - t, w, h);                  // a
    if (bits & 0x02) bar(w - t, mid, w, h);                // b
    if (bits & 0x04) bar(w - t, 0, w, mid);                // c
    if (bits & 0x08) bar(0, 0, w, t);                      // d
    if (bits & 0x10) bar(0, 0, t, mid);                    // e
    if (bits & 0x20) bar(0, mid, t, h);                    // f
    if (bits & 0x40) bar(0, mid - t / 2, w, mid + t / 2);  // g
    x += w + gap;
  }
}

// The steering axis: from the front axle up toward the top clamp, raked 22 degrees.
V2 Steering(float along) { return {kFrontAxle.x - 0.3746f * along, kFrontAxle.y + 0.9272f * along}; }
constexpr float kTopClamp = 0.78f, kBottomClamp = 0.64f;

// Everything fixed to the frame, drawn at rest and moved into the chassis's space.
MeshFile Frame() {
  MeshFile w;
  // Twin-spar frame: the near spar from the steering head back over the engine and down
  // past the swingarm pivot.
  Slab(w,
       Poly({0.47f, 1.02f, 0.15f, 0.93f, -0.11f, 0.84f, -0.13f, 0.50f, -0.19f, 0.50f, -0.18f, 0.86f, 0.12f,
             0.87f, 0.45f, 0.93f}),
       -0.1f, -0.06f, kAlloy);
  Rod(w, P(0.47f, 0.93f), P(0.34f, 0.55f), 0.022f, 4, kAlloy);                    // downtube
  Rod(w, P(0.34f, 0.55f), P(0.14f, 0.43f), 0.022f, 4, kAlloy);                    // under the engine
  Rod(w, P(-0.15f, 0.85f, -0.07f), P(-0.62f, 0.92f, -0.07f), 0.016f, 4, kAlloy);  // subframe
  Rod(w, P(-0.16f, 0.70f, -0.07f), P(-0.52f, 0.90f, -0.07f), 0.014f, 4, kAlloy);
  const V2 h0 = Steering(kBottomClamp - 0.02f), h1 = Steering(kTopClamp - 0.01f);
  Rod(w, P(h0), P(h1), 0.038f, 5, kAlloy);  // steering head

  // Engine: crankcase, cylinder with fins, clutch cover.
  Slab(w,
       Poly({-0.13f, 0.52f, 0.0f, 0.42f, 0.22f, 0.42f, 0.32f, 0.52f, 0.30f, 0.66f, 0.08f, 0.71f, -0.12f,
             0.68f}),
       -0.11f, 0.11f, kEngine);
  Slab(w, Poly({0.06f, 0.68f, 0.27f, 0.63f, 0.35f, 0.84f, 0.14f, 0.88f}), -0.085f, 0.085f, kEngineLight);
  for (int i = 0; i < 3; ++i) {
    const float f = 0.3f + 0.2f * static_cast<float>(i);
    Strip(w, {0.06f + 0.08f * f, 0.68f + 0.20f * f}, {0.27f + 0.08f * f, 0.63f + 0.21f * f}, 0.012f, -0.087f,
          kEngine);
  }
  Flat(w, Circle({0.06f, 0.54f}, 0.085f, 8, 22.5f), -0.115f, kAlloy);
  Flat(w, Circle({-0.10f, 0.50f}, 0.04f, 6), -0.115f, kBlack);  // front sprocket

  // Tank under the front of the seat, radiator shroud wrapping the radiator, with a stripe.
  Slab(w, Poly({0.0f, 0.88f, 0.30f, 1.04f, 0.44f, 1.02f, 0.44f, 0.92f, 0.30f, 0.86f, 0.05f, 0.84f}), -0.12f,
       0.12f, kRed);
  Slab(w,
       Poly({0.10f, 0.99f, 0.30f, 1.045f, 0.46f, 1.0f, 0.48f, 0.88f, 0.40f, 0.70f, 0.27f, 0.66f, 0.15f,
             0.80f}),
       -0.15f, -0.12f, kRed);
  Flat(w, Poly({0.17f, 0.86f, 0.44f, 0.93f, 0.45f, 0.88f, 0.22f, 0.80f}), -0.152f, kWhite);
  Flat(w, Poly({0.25f, 0.75f, 0.41f, 0.78f, 0.39f, 0.72f, 0.28f, 0.69f}), -0.152f, kBlack);

  // A long flat seat from the tank to the tail.
  Slab(w,
       Poly({0.24f, 1.045f, 0.10f, 1.005f, -0.30f, 0.99f, -0.68f, 0.995f, -0.70f, 0.96f, -0.30f, 0.94f, 0.08f,
             0.955f, 0.22f, 1.0f}),
       -0.11f, 0.11f, kSeat);
  // Rear fender sweeping up behind the seat.
  Slab(w,
       Poly({-0.45f, 0.95f, -0.70f, 0.975f, -1.04f, 1.025f, -1.06f, 0.995f, -0.70f, 0.928f, -0.45f, 0.905f}),
       -0.10f, 0.10f, kRed);
  // Side panel with the race number.
  Slab(w, Poly({-0.31f, 0.94f, -0.67f, 0.955f, -0.64f, 0.79f, -0.37f, 0.78f}), -0.14f, -0.11f, kWhite);
  Digits(w, "24", {-0.58f, 0.81f}, 0.11f, -0.142f, kBlack);
  // Airbox cover under the seat's front, behind the shock.
  Flat(w, Poly({-0.17f, 0.92f, -0.32f, 0.93f, -0.34f, 0.72f, -0.20f, 0.70f}), 0.06f, kBlack);

  // The front fender: high, long and flat, mounted under the bottom clamp.
  Slab(w, Poly({0.33f, 0.905f, 0.50f, 0.955f, 0.70f, 0.945f, 0.90f, 0.905f, 1.07f, 0.845f,
                1.06f, 0.82f,  0.90f, 0.862f, 0.70f, 0.892f, 0.50f, 0.90f,  0.36f, 0.87f}),
       -0.075f, 0.075f, kRed);
  // Front number plate ahead of the handlebar.
  Slab(w, Poly({0.47f, 1.03f, 0.53f, 1.01f, 0.58f, 1.19f, 0.51f, 1.23f}), -0.1f, 0.1f, kWhite);

  // Handlebar: risers on the top clamp, a bar swept back to the grips, lever and grip.
  const V2 top = Steering(kTopClamp);
  const V2 bar{top.x - 0.025f, top.y + 0.05f};
  Rod(w, P(top, -0.05f), P(bar, -0.05f), 0.014f, 4, kBlack);
  Rod(w, P(bar, -0.14f), P(bar, 0.14f), 0.014f, 5, kBlack);
  for (float side : {-1.0f, 1.0f}) Rod(w, P(bar, 0.14f * side), P(kGrip, 0.27f * side), 0.013f, 4, kBlack);
  Rod(w, P(kGrip, -0.26f), P(kGrip, -0.34f), 0.019f, 5, kBlack);
  Flat(w, Circle(kGrip, 0.019f, 5), -0.341f, kBlack);
  Rod(w, P(kGrip.x, kGrip.y, -0.28f), P(kGrip.x + 0.10f, kGrip.y - 0.03f, -0.28f), 0.007f, 3, kAlloy);

  // Four-stroke exhaust: header from the cylinder's front, around and back to the silencer.
  Rod(w, P(0.33f, 0.82f, -0.05f), P(0.41f, 0.64f, -0.11f), 0.022f, 5, kPipe);
  Rod(w, P(0.41f, 0.64f, -0.11f), P(0.16f, 0.57f, -0.14f), 0.022f, 5, kPipe);
  Rod(w, P(0.16f, 0.57f, -0.14f), P(-0.28f, 0.69f, -0.15f), 0.022f, 5, kAlloy);
  w.Taper(P(-0.26f, 0.68f, -0.15f), P(-0.84f, 0.84f, -0.15f), 0.04f, 0.052f, 6, kAlloy);
  Rod(w, P(-0.835f, 0.84f, -0.15f), P(-0.88f, 0.852f, -0.15f), 0.042f, 6, kBlack);

  MeshFile out;
  out.Add(w, ToBody(kChassis));
  return out;
}

// The fork's upper tubes and the triple clamps, on the frame: drawn from the top clamp (the
// origin) toward the axle along +y; the front of the bike is toward -x.
MeshFile ForkUpper() {
  MeshFile m;
  for (float z : {-0.1f, 0.1f}) Rod(m, P(0, -0.03f, z), P(0, 0.42f, z), 0.031f, 5, kGold);
  m.Box(P(0, 0.0f, 0), P(0.08f, 0.035f, 0.29f), kAlloy);
  m.Box(P(0, kTopClamp - kBottomClamp, 0), P(0.09f, 0.04f, 0.29f), kAlloy);
  return m;
}

// The fork's lower legs, on the fork body: drawn from the axle (the origin) toward the top
// clamp along +y; the front is toward +x.
MeshFile ForkLower() {
  MeshFile m;
  for (float z : {-0.1f, 0.1f}) Rod(m, P(0, 0.06f, z), P(0, 0.52f, z), 0.022f, 5, kChrome);
  m.Box(P(0.005f, 0.03f, -0.1f), P(0.075f, 0.09f, 0.06f), kBlack);  // axle lug
  m.Box(P(0.005f, 0.03f, 0.1f), P(0.075f, 0.09f, 0.06f), kBlack);
  // Plastic guard on the front of the near leg, and the brake caliper behind it.
  Slab(m, Poly({0.025f, 0.07f, 0.05f, 0.10f, 0.045f, 0.32f, 0.02f, 0.34f}), -0.135f, -0.07f, kBlack);
  Slab(m, Poly({-0.03f, 0.09f, -0.09f, 0.12f, -0.09f, 0.19f, -0.03f, 0.19f}), -0.12f, -0.07f, kEngine);
  return m;
}

// The swingarm in its own space: the pivot at x = +0.305, the axle at -0.305.
MeshFile Swingarm() {
  MeshFile m;
  const std::vector<V2> arm = Poly({0.34f, -0.04f, 0.34f, 0.04f, 0.0f, 0.045f, -0.33f, 0.028f, -0.36f, 0.0f,
                                    -0.33f, -0.028f, 0.0f, -0.05f});
  Slab(m, arm, -0.095f, -0.055f, kAlloy);
  Slab(m, arm, 0.055f, 0.095f, kAlloy);
  m.Box(P(0.30f, 0, 0), P(0.06f, 0.06f, 0.15f), kAlloy);  // cross member at the pivot
  // The chain: top run and bottom run from the front sprocket to the rear.
  Strip(m, {0.30f, 0.04f}, {-0.305f, 0.10f}, 0.012f, -0.1f, kBlack);
  Strip(m, {0.28f, -0.035f}, {-0.305f, -0.10f}, 0.012f, -0.1f, kBlack);
  Flat(m, Poly({-0.02f, 0.055f, 0.22f, 0.05f, 0.22f, 0.075f, -0.02f, 0.08f}), -0.104f,
       kBlack);  // chain guide
  return m;
}

// The rear shock, three parts. The body hangs from the frame mount (origin) toward the
// swingarm mount along +y; the spring spans the mounts (drawn one unit long, stretched to the
// gap); the rod stands on the swingarm mount (origin) toward the frame mount along +y.
MeshFile ShockBody() {
  MeshFile m;
  Flat(m, Circle({0, 0}, 0.022f, 6), -0.03f, kAlloy);  // top eye
  Rod(m, P(0, 0.0f, 0), P(0, 0.17f, 0), 0.027f, 5, kBlack);
  Rod(m, P(-0.055f, 0.02f, 0), P(-0.055f, 0.15f, 0), 0.02f, 5, kGold);  // reservoir
  return m;
}

MeshFile ShockSpring() {
  MeshFile m;
  constexpr int kCoils = 7;
  for (int i = 0; i < kCoils; ++i) {
    const float y = 0.12f + 0.72f * static_cast<float>(i) / (kCoils - 1);
    Strip(m, {-0.042f, y - 0.02f}, {0.042f, y + 0.02f}, 0.028f, -0.042f, kSpring);
  }
  return m;
}

MeshFile ShockRod() {
  MeshFile m;
  m.Box(P(0, 0.015f, 0), P(0.045f, 0.05f, 0.06f), kAlloy);  // clevis
  Rod(m, P(0, 0.03f, 0), P(0, 0.31f, 0), 0.01f, 5, kChrome);
  Rod(m, P(0, 0.04f, 0), P(0, 0.07f, 0), 0.03f, 6, kBlack);  // bottom spring seat
  return m;
}

// A spoked wheel with a knobbly tyre, around its axle (the origin).
MeshFile Wheel(bool front) {
  MeshFile m;
  // The tyre's face toward the camera: knobs stand proud of the carcass all round its rim.
  constexpr int kKnobs = 13;
  const float outer = kWheelRadius, base = kWheelRadius - 0.028f, inner = 0.255f, z = -0.075f;
  const int tyre = m.Color(kTyre);
  const V3 behind = P(0, 0, z + 1);
  std::vector<V3> rim, face;
  for (int i = 0; i < 2 * kKnobs; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / (2 * kKnobs);
    rim.push_back(P(inner * std::cos(a), inner * std::sin(a), z));
  }
  for (int i = 0; i < 4 * kKnobs; ++i) {
    // Each knob: two corners out at the tread, two down at the carcass between knobs.
    const float a = 2 * kPi * (static_cast<float>(i) + 0.5f) / (4 * kKnobs);
    const float r = (i % 4 == 1 || i % 4 == 2) ? outer : base;
    face.push_back(P(r * std::cos(a), r * std::sin(a), z));
  }
  const int n = 2 * kKnobs;
  for (int j = 0; j < n; ++j) {
    const V3 i0 = rim[j], i1 = rim[(j + 1) % n];
    const V3 o0 = face[2 * j], o1 = face[2 * j + 1], o2 = face[(2 * j + 2) % (2 * n)];
    m.TriangleOut(i0, o0, o1, behind, tyre);
    m.TriangleOut(i0, o1, o2, behind, tyre);
    m.TriangleOut(i0, o2, i1, behind, tyre);
  }
  Ring(m, 0.222f, 0.255f, 14, -0.05f, kRim);
  // Spokes from the hub to the rim, crossing.
  constexpr int kSpokes = 8;
  for (int i = 0; i < kSpokes; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / kSpokes;
    const float b = a + (i % 2 ? 0.35f : -0.35f);
    Rod(m, P(0.05f * std::cos(a), 0.05f * std::sin(a), -0.045f),
        P(0.224f * std::cos(b), 0.224f * std::sin(b), -0.04f), 0.006f, 3, kSpoke);
  }
  Flat(m, Circle({0, 0}, 0.06f, 8), -0.08f, kRim);
  Flat(m, Circle({0, 0}, 0.022f, 6), -0.085f, kBlack);
  if (front)
    Flat(m, Circle({0, 0}, 0.13f, 10), -0.065f, kDisc);  // brake disc
  else
    Flat(m, Circle({0, 0}, 0.10f, 12), -0.07f, kEngine);  // sprocket
  return m;
}

// The rider's body: jersey with a number under the arm, pants at the waist.
MeshFile Torso() {
  MeshFile m;
  m.Ellipsoid(P(0, 0.03f, 0), P(0.15f, 0.3f, 0.16f), 8, kJersey);
  m.Ellipsoid(P(-0.01f, -0.24f, 0), P(0.14f, 0.11f, 0.15f), 6, kPants);
  Flat(m, Poly({-0.13f, 0.2f, -0.08f, 0.22f, -0.05f, -0.14f, -0.1f, -0.15f}), -0.161f,
       kBlack);  // side stripe
  Digits(m, "24", {-0.035f, -0.1f}, 0.09f, -0.162f, kBlack);
  return m;
}

// The helmet: shell, chin bar, peak, goggles and strap, drawn upright around the head's centre
// and turned into the head's space (it leans with the torso).
MeshFile Helmet() {
  MeshFile w;
  w.Ellipsoid(P(-0.01f, 0.01f, 0), P(0.155f, 0.15f, 0.145f), 8, kWhite);
  Slab(w, Poly({0.06f, -0.03f, 0.19f, -0.07f, 0.215f, -0.115f, 0.14f, -0.155f, 0.0f, -0.13f}), -0.1f, 0.1f,
       kJersey);
  Flat(w, Poly({0.12f, -0.075f, 0.19f, -0.09f, 0.2f, -0.11f, 0.13f, -0.11f}), -0.102f,
       kBlack);  // chin vent
  Slab(w, Poly({-0.04f, 0.135f, 0.12f, 0.125f, 0.29f, 0.085f, 0.29f, 0.065f, 0.12f, 0.095f, -0.02f, 0.105f}),
       -0.115f, 0.115f, kBlack);
  Slab(w, Poly({0.09f, 0.06f, 0.175f, 0.055f, 0.19f, -0.025f, 0.09f, -0.03f}), -0.11f, 0.11f, kBlack);
  Flat(w, Poly({0.16f, 0.045f, 0.185f, 0.04f, 0.19f, -0.015f, 0.165f, -0.015f}), -0.112f, kLens);
  Flat(w, Poly({-0.14f, 0.055f, 0.09f, 0.05f, 0.09f, 0.0f, -0.14f, 0.0f}), -0.147f, kBlack);  // strap
  Flat(w, Poly({-0.12f, 0.09f, 0.02f, 0.12f, 0.06f, 0.08f, -0.1f, 0.07f}), -0.135f, kRed);    // stripe
  // The head carries the torso's lean.
  MeshFile out;
  out.Add(w, Xform::RotateZ(-kTorso.degrees));
  return out;
}

// An arm from the shoulder (+y) to the grip (-y), its own length long: sleeve, forearm and
// glove, bent a little at the elbow.
MeshFile Arm(float length) {
  MeshFile m;
  const float h = length / 2;
  const V3 shoulder = P(0, h), elbow = P(-0.05f, 0.02f), wrist = P(0, -h + 0.05f);
  m.Taper(shoulder, elbow, 0.062f, 0.052f, 5, kJersey);
  m.Taper(elbow, wrist, 0.05f, 0.042f, 5, kJersey);
  m.Ellipsoid(P(0.01f, -h), P(0.05f, 0.05f, 0.045f), 6, kBlack);
  return m;
}

// A leg: thigh along the tank, knee brace, shin down to a tall boot on the peg; drawn at rest
// and turned into the leg body's space.
MeshFile Leg(const Body& body) {
  MeshFile w;
  const V2 hip = InTorso(kHipInTorso), knee{0.04f, 0.86f}, ankle{-0.17f, 0.57f};
  w.Taper(P(hip), P(knee), 0.085f, 0.066f, 5, kPants);
  w.Taper(P(knee), P(ankle), 0.06f, 0.05f, 5, kPants);
  w.Ellipsoid(P(knee.x + 0.01f, knee.y), P(0.062f, 0.07f, 0.07f), 6, kWhite);  // knee brace
  const std::vector<V2> boot = Poly({-0.23f, 0.455f, 0.01f, 0.455f, 0.01f, 0.51f, -0.07f, 0.56f, 0.0f, 0.70f,
                                     -0.10f, 0.765f, -0.23f, 0.54f});
  Slab(w, boot, -0.055f, 0.055f, kBoot);
  Flat(w, Poly({-0.235f, 0.445f, 0.015f, 0.445f, 0.015f, 0.47f, -0.235f, 0.47f}), -0.057f, kBlack);  // sole
  for (int i = 0; i < 3; ++i) {
    const float y = 0.60f + 0.055f * static_cast<float>(i);
    Strip(w, {-0.13f - 0.26f * (y - 0.6f), y + 0.01f}, {-0.04f + 0.1f * (y - 0.6f), y - 0.02f}, 0.018f,
          -0.057f, kBlack);
  }
  MeshFile out;
  out.Add(w, ToBody(body));
  return out;
}

bool Save(const MeshFile& m, const std::filesystem::path& path, int& total) {
  total += static_cast<int>(m.TriangleCount());
  std::printf("  %-28s %4zu triangles\n", path.filename().string().c_str(), m.TriangleCount());
  return m.Write(path);
}

}  // namespace

bool WriteBikeMeshes(const std::filesystem::path& dir) {
  const V2 shoulder = InTorso(kShoulderInTorso), hip = InTorso(kHipInTorso);
  int total = 0;
  bool ok = Save(Frame(), dir / "bike_frame.json", total);
  ok = Save(ForkUpper(), dir / "bike_fork_upper.json", total) && ok;
  ok = Save(ForkLower(), dir / "bike_fork_lower.json", total) && ok;
  ok = Save(Swingarm(), dir / "bike_swingarm.json", total) && ok;
  ok = Save(ShockBody(), dir / "bike_shock_body.json", total) && ok;
  ok = Save(ShockSpring(), dir / "bike_shock_spring.json", total) && ok;
  ok = Save(ShockRod(), dir / "bike_shock_rod.json", total) && ok;
  ok = Save(Wheel(true), dir / "bike_wheel_front.json", total) && ok;
  ok = Save(Wheel(false), dir / "bike_wheel_rear.json", total) && ok;
  ok = Save(Torso(), dir / "rider_torso.json", total) && ok;
  ok = Save(Helmet(), dir / "rider_helmet.json", total) && ok;
  // Both arms and both legs share a model: they differ only in depth.
  const int pairs =
      static_cast<int>(Arm(Distance(shoulder, kGrip)).TriangleCount() + Leg(Limb(hip, kPeg)).TriangleCount());
  ok = Save(Arm(Distance(shoulder, kGrip)), dir / "rider_arm.json", total) && ok;
  ok = Save(Leg(Limb(hip, kPeg)), dir / "rider_leg.json", total) && ok;
  std::printf("  bike and rider drawn with %d triangles\n", total + pairs);
  return ok;
}

}  // namespace assetgen
