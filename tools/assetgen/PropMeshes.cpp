/*
 * Builds the scenery models out of coloured triangles and writes each one as a JSON file.
 * WritePropMeshes walks a table of names and builder functions and hands each builder a fresh
 * Parts. The builder adds shapes to it, and every shape ends in Parts::Face, which winds the
 * triangle outward. Parts::Write then parses the colour strings, copies the triangles into a
 * MeshFile and saves it. All randomness comes from Jitter with seeds fixed in the code, so shapes
 * repeat from run to run as long as the order of draws stays the same.
 */
#include "PropMeshes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "MeshFile.h"

namespace assetgen {
namespace {

constexpr float kPi = 3.14159265f;

// A repeatable jitter for rocks and crowns.
class Jitter {
 public:
  // The multiplication wraps at 32 bits and spreads neighbouring seeds apart, since callers hand
  // out seeds such as 11 and 12 to two lumps of one tree.
  explicit Jitter(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}
  // Each call moves the state on, so adding, dropping or reordering a draw changes everything
  // drawn later from the same Jitter.
  float Next(float lo, float hi) {
    state_ = state_ * 1664525u + 1013904223u;
    // Dropping the low 8 bits, which repeat soonest in this kind of generator, leaves 24 that a
    // float holds exactly. Divided by 2^24 they give a fraction from 0 to just below 1.
    return lo + (hi - lo) * static_cast<float>(state_ >> 8) / 16777216.0f;
  }

 private:
  std::uint32_t state_;
};

// A prop's triangles, each wound to face away from a point inside its part, so every face
// points out of its shape whatever order the corners came in.
class Parts {
 public:
  // `inside` only has to lie behind the triangle's plane. For (0,0,0), (1,0,0), (0,1,0) the normal
  // is +z; with `inside` at (0,0,1) the product is -1, so b and c swap and the face looks toward
  // -z. A product of zero keeps the order given.
  void Face(V3 a, V3 b, V3 c, const char* color, V3 inside) {
    V3 centre = (a + b + c) * (1.0f / 3);
    if (Dot(Cross(b - a, c - a), centre - inside) < 0) std::swap(b, c);
    tris_.push_back({a, b, c, color});
  }
  // The corners must follow each other round the edge, because the quad is split along a-c. Each
  // half is wound on its own, so a slightly bent quad still faces outward.
  void Quad(V3 a, V3 b, V3 c, V3 d, const char* color, V3 inside) {
    Face(a, b, c, color, inside);
    Face(a, c, d, color, inside);
  }
  // A flat piece seen from both sides (a blade of grass, a flag's cloth).
  void Sheet(V3 a, V3 b, V3 c, const char* color) {
    V3 n = Cross(b - a, c - a);
    V3 centre = (a + b + c) * (1.0f / 3);
    // An inside point on the +n side makes the first copy face -n, and the next line does the
    // opposite, so the sheet costs two triangles with opposite windings.
    Face(a, b, c, color, centre + n);
    Face(a, b, c, color, centre - n);
  }

  // An axis-aligned box, leaving out the faces named in `hidden` (a foot on the ground, a top
  // under another part, a back the camera never sees).
  enum Hidden : unsigned { kNone = 0, kBottom = 1, kTop = 2, kBack = 4 };
  // `hidden` is a plain unsigned so that flags can be joined with |. The front and the two x sides
  // cannot be left out.
  void Box(V3 c, V3 s, const char* color, unsigned hidden = kNone) {
    V3 h = s * 0.5f;
    // The bits of a corner's number choose its side: 1 for +x, 2 for +y, 4 for +z. Corner 5 is
    // therefore right, bottom, back.
    auto v = [&](int i) {
      return V3{c.x + (i & 1 ? h.x : -h.x), c.y + (i & 2 ? h.y : -h.y), c.z + (i & 4 ? h.z : -h.z)};
    };
    if (!(hidden & kBottom)) Quad(v(0), v(1), v(5), v(4), color, c);
    if (!(hidden & kTop)) Quad(v(2), v(3), v(7), v(6), color, c);
    Quad(v(0), v(1), v(3), v(2), color, c);  // the side facing the camera
    if (!(hidden & kBack)) Quad(v(4), v(5), v(7), v(6), color, c);
    Quad(v(0), v(2), v(6), v(4), color, c);
    Quad(v(1), v(3), v(7), v(5), color, c);
  }

  // A solid turned about a vertical axis through `base`: rings of (radius, height), bottom to
  // top, each band coloured by its lower ring. A ring of radius 0 closes the end to a point;
  // otherwise the ends get flat caps (the bottom one only when asked).
  struct Ring {
    // Height is measured from the lathe's base. The last ring starts no band, so its colour is
    // used for the top cap alone.
    float radius, height;
    const char* color;
  };
  // Needs at least one ring, since the caps read the first and last, and at least three sides to
  // enclose anything. `phase` turns the whole solid, in radians.
  void Lathe(V3 base, const std::vector<Ring>& rings, int sides, bool bottomCap = false, float phase = 0) {
    auto at = [&](const Ring& r, int i) {
      float a = phase + 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
      return base + V3{r.radius * std::cos(a), r.height, r.radius * std::sin(a)};
    };
    for (std::size_t k = 0; k + 1 < rings.size(); ++k) {
      const Ring &lo = rings[k], &hi = rings[k + 1];
      // A point on the axis halfway up the band lies inside it whether the band widens or narrows,
      // so Face can tell outward from it.
      V3 inside = base + V3{0, (lo.height + hi.height) / 2, 0};
      for (int i = 0; i < sides; ++i) {
        V3 a = at(lo, i), b = at(lo, i + 1), c = at(hi, i + 1), d = at(hi, i);
        // When one ring is a point, two corners of the quad coincide, so a single triangle
        // replaces the pair and no empty one is stored.
        if (lo.radius <= 0)
          Face(a, c, d, lo.color, inside);
        else if (hi.radius <= 0)
          Face(a, b, c, lo.color, inside);
        else
          Quad(a, b, c, d, lo.color, inside);
      }
    }
    // Closes an end with a fan from corner 0, sides - 2 triangles in all. `towardY` is a height on
    // the axis on the solid's side of the cap: one metre below the top or above the bottom, which
    // makes the caps face up and down.
    auto cap = [&](const Ring& r, float towardY) {
      if (r.radius <= 0) return;
      V3 inside = base + V3{0, towardY, 0};
      for (int i = 1; i + 1 < sides; ++i) Face(at(r, 0), at(r, i), at(r, i + 1), r.color, inside);
    };
    cap(rings.back(), rings.back().height - 1);
    if (bottomCap) cap(rings.front(), rings.front().height + 1);
  }

  // A round bar between two points (a branch, an arm of a cactus, a hay bale).
  void Tube(V3 from, V3 to, float radius, int sides, const char* color, bool caps = true) {
    // The two ends must differ, or the axis has no direction.
    V3 axis = Normalized(to - from);
    // Crossing with a nearly parallel vector gives almost nothing to normalize, so a bar within
    // about 26 degrees of vertical uses x as its helper instead of y.
    V3 side = Normalized(Cross(axis, std::fabs(axis.y) < 0.9f ? V3{0, 1, 0} : V3{1, 0, 0}));
    V3 up = Cross(side, axis);
    V3 inside = (from + to) * 0.5f;
    auto at = [&](V3 end, int i) {
      float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
      return end + side * (radius * std::cos(a)) + up * (radius * std::sin(a));
    };
    for (int i = 0; i < sides; ++i)
      Quad(at(from, i), at(from, i + 1), at(to, i + 1), at(to, i), color, inside);
    // Open ends suit bars whose ends are buried in other parts, such as the oak's branch between
    // trunk and crown.
    if (!caps) return;
    for (int i = 1; i + 1 < sides; ++i) {
      Face(at(from, 0), at(from, i), at(from, i + 1), color, inside);
      Face(at(to, 0), at(to, i), at(to, i + 1), color, inside);
    }
  }

  // A lumpy ball (rocks, crowns, bushes, snow): `rings` bands of latitude, `sides` around,
  // each point pushed in or out by up to `rough` of the radius. `flatBelow` cuts it off at a
  // height (a rock's flat foot).
  void Lump(V3 c, V3 radii, int sides, int rings, float rough, std::uint32_t seed, const char* color,
            const char* topColor = nullptr, float flatBelow = -1e9f) {
    // Points draw their jitter ring by ring from the bottom pole up, so changing `sides` or
    // `rings` reshapes the whole lump even with the same seed.
    Jitter j(seed);
    std::vector<std::vector<V3>> pts(static_cast<std::size_t>(rings + 1));
    for (int k = 0; k <= rings; ++k) {
      // Latitude runs from -90 to +90 degrees: four rings give -90, -45, 0, 45 and 90. The two
      // poles hold one point each. `rings` must be at least 2, so that no band has a pole at both
      // ends.
      float lat = -kPi / 2 + kPi * static_cast<float>(k) / static_cast<float>(rings);
      int n = (k == 0 || k == rings) ? 1 : sides;
      for (int i = 0; i < n; ++i) {
        // Odd rings are turned by half a step, which staggers the corners and keeps the facets
        // from lining up in columns.
        float lon =
            2 * kPi * (static_cast<float>(i) + 0.5f * static_cast<float>(k % 2)) / static_cast<float>(sides);
        // One factor scales the whole offset from the centre, so a point slides along its own ray.
        // Keep `rough` below 1, or a point could cross to the other side.
        float f = 1 + j.Next(-rough, rough);
        V3 p = c + V3{radii.x * std::cos(lat) * std::cos(lon) * f, radii.y * std::sin(lat) * f,
                      radii.z * std::cos(lat) * std::sin(lon) * f};
        // The cut is a height in the prop's own space, not relative to the centre. Lower points
        // are raised to it rather than removed: a rock centred at 0.35 with a height radius of
        // 0.75 would reach about -0.4, and its foot is flattened at 0.
        p.y = std::max(p.y, flatBelow);
        pts[static_cast<std::size_t>(k)].push_back(p);
      }
    }
    // The top colour starts at band rings / 2, rounded down. With four rings it covers the upper
    // two bands; with five it covers three, including the one across the middle.
    auto col = [&](int k) { return topColor && k >= rings / 2 ? topColor : color; };
    for (int k = 0; k < rings; ++k) {
      const auto &lo = pts[static_cast<std::size_t>(k)], &hi = pts[static_cast<std::size_t>(k + 1)];
      for (int i = 0; i < sides; ++i) {
        int i1 = (i + 1) % sides;
        // The bands at the poles are fans of single triangles. A lump with 7 sides and 4 rings has
        // 7 + 14 + 14 + 7 = 42 triangles.
        if (lo.size() == 1) {
          Face(lo[0], hi[static_cast<std::size_t>(i)], hi[static_cast<std::size_t>(i1)], col(k), c);
        } else if (hi.size() == 1) {
          Face(lo[static_cast<std::size_t>(i)], lo[static_cast<std::size_t>(i1)], hi[0], col(k), c);
        } else {
          Quad(lo[static_cast<std::size_t>(i)], lo[static_cast<std::size_t>(i1)],
               hi[static_cast<std::size_t>(i1)], hi[static_cast<std::size_t>(i)], col(k), c);
        }
      }
    }
  }

  // A flat round piece facing along `normal` (a lamp's glow).
  void Disc(V3 c, V3 normal, float radius, int sides, const char* color) {
    const V3 n = Normalized(normal);
    // The normal must not be vertical, because its cross product with the y axis would be zero.
    const V3 side = Normalized(Cross(n, V3{0, 1, 0}));
    const V3 up = Cross(side, n);
    auto at = [&](int i) {
      float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
      return c + side * (radius * std::cos(a)) + up * (radius * std::sin(a));
    };
    // The inside point sits behind the disc, so it shows from the side `normal` points to and has
    // no back.
    for (int i = 1; i + 1 < sides; ++i) Face(at(0), at(i), at(i + 1), color, c - n);
  }

  // A convex outline in x-y pushed out along z from z0 to z1 (mesas, sign boards, pennants).
  void Slab(const std::vector<std::pair<float, float>>& outline, float z0, float z1, const char* color,
            const char* frontColor = nullptr) {
    // The average of the corners lies inside a convex outline, which both the winding test and the
    // fans below rely on. The outline may run either way round.
    V3 centre;
    for (auto [x, y] : outline) centre = centre + V3{x, y, 0};
    centre = centre * (1.0f / static_cast<float>(outline.size()));
    centre.z = (z0 + z1) / 2;
    const std::size_t n = outline.size();
    auto v = [&](std::size_t i, float z) { return V3{outline[i % n].first, outline[i % n].second, z}; };
    // The last edge asks for corner n, which the modulo in v turns back into corner 0.
    for (std::size_t i = 0; i < n; ++i) Quad(v(i, z0), v(i + 1, z0), v(i + 1, z1), v(i, z1), color, centre);
    for (std::size_t i = 1; i + 1 < n; ++i) {
      // z0 is the end toward the camera when it is the smaller value, so `frontColor` paints that
      // face and leaves the edges and the back in `color`.
      Face(v(0, z0), v(i, z0), v(i + 1, z0), frontColor ? frontColor : color, centre);
      Face(v(0, z1), v(i, z1), v(i + 1, z1), color, centre);
    }
  }

  std::size_t Count() const { return tris_.size(); }

  bool Write(const std::filesystem::path& file) const {
    MeshFile mesh;
    // Colours must be '#' and six or eight hex digits; std::stoul throws on text that is not a
    // number, which leaves this method by exception rather than as false.
    for (const T& t : tris_) {
      // "#rrggbb" or "#rrggbbaa"
      const std::string hex(t.color + 1);
      const unsigned rgb = static_cast<unsigned>(std::stoul(hex.substr(0, 6), nullptr, 16));
      // The last two digits are the opacity: "80" is 128 / 255, about 0.5. Six digits mean opaque.
      const float alpha =
          hex.size() == 8 ? static_cast<float>(std::stoul(hex.substr(6), nullptr, 16)) / 255.0f : 1.0f;
      mesh.Triangle(t.a, t.b, t.c, mesh.Color(rgb, alpha));
    }
    return mesh.Write(file);
  }

 private:
  struct T {
    V3 a, b, c;
    // Only the pointer is kept, so the text must live until Write; the builders pass string
    // literals, which last for the whole program.
    const char* color;
  };
  std::vector<T> tris_;
};

// --- Meadow ------------------------------------------------------------------------------------

constexpr const char* kBark = "#6b4a2b";
constexpr const char* kLeaf = "#3f7d36";
constexpr const char* kLeafDark = "#2f6a2c";
constexpr const char* kLeafLight = "#5b9a3e";
constexpr const char* kWood = "#9a6b3f";
constexpr const char* kStone = "#8d8f94";

// The crown's underside hangs below the trunk's top at 2.4, so the join is hidden. The smaller,
// darker lump sits lower and nearer the camera.
void BroadleafTree(Parts& m) {
  m.Lathe({}, {{0.22f, 0, kBark}, {0.16f, 2.4f, kBark}}, 6);
  m.Lump({0, 3.3f, 0}, {1.6f, 1.35f, 1.45f}, 7, 4, 0.12f, 11, kLeaf, kLeafLight);
  m.Lump({0.8f, 2.7f, -0.4f}, {0.9f, 0.75f, 0.8f}, 6, 4, 0.15f, 12, kLeafDark);
}

void PoplarTree(Parts& m) {
  m.Lathe({}, {{0.18f, 0, kBark}, {0.12f, 2.0f, kBark}}, 6);
  m.Lump({0, 3.8f, 0}, {1.0f, 2.4f, 1.0f}, 7, 5, 0.1f, 21, kLeafDark, kLeaf);
}

void OakTree(Parts& m) {
  m.Lathe({}, {{0.3f, 0, kBark}, {0.22f, 2.2f, kBark}}, 6);
  // Both ends are buried, one in the trunk and one in the second crown, so the caps are left off.
  m.Tube({0, 1.9f, 0}, {1.3f, 2.9f, 0.2f}, 0.12f, 4, kBark, false);
  m.Lump({-0.5f, 3.5f, 0}, {1.5f, 1.2f, 1.4f}, 7, 4, 0.14f, 31, kLeaf, kLeafLight);
  m.Lump({1.4f, 3.2f, 0.2f}, {1.1f, 0.95f, 1.0f}, 6, 4, 0.15f, 32, kLeafDark, kLeaf);
}

// Uses `seed` and `seed + 1`, so callers should leave a gap between seeds. A null `bloom` gives
// light leaves; otherwise it colours the upper two of the small lump's three bands.
void Bush(Parts& m, std::uint32_t seed, const char* bloom) {
  m.Lump({0, 0.45f, 0}, {0.95f, 0.7f, 0.8f}, 7, 4, 0.15f, seed, kLeafDark, kLeaf, 0);
  m.Lump({0.6f, 0.35f, -0.2f}, {0.55f, 0.5f, 0.5f}, 6, 3, 0.15f, seed + 1, kLeaf, bloom ? bloom : kLeafLight,
         0);
}

void Rock(Parts& m, std::uint32_t seed, const char* color, const char* top) {
  m.Lump({0, 0.35f, 0}, {1.0f, 0.75f, 0.85f}, 7, 4, 0.22f, seed, color, top, 0);
}

void Fence(Parts& m) {
  for (float x : {-1.4f, 0.0f, 1.4f}) m.Box({x, 0.6f, 0}, {0.14f, 1.2f, 0.14f}, "#7a5230", Parts::kBottom);
  // The rails sink 5 mm into the front of the posts, which ends at z = -0.07, so no gap shows.
  m.Box({0, 0.95f, -0.09f}, {3.1f, 0.14f, 0.05f}, kWood);
  m.Box({0, 0.5f, -0.09f}, {3.1f, 0.14f, 0.05f}, kWood);
}

void HayBales(Parts& m) {
  // The axis lies along z at a height equal to the radius, so the bale rests on the ground. The
  // two axes are 1.25 apart against radii of 0.6 each, leaving 5 cm between the bales.
  m.Tube({-0.7f, 0.6f, -0.55f}, {-0.7f, 0.6f, 0.55f}, 0.6f, 8, "#d9b45a");
  m.Tube({0.55f, 0.6f, -0.5f}, {0.55f, 0.6f, 0.6f}, 0.6f, 8, "#c9a44a");
}

// --- Desert ------------------------------------------------------------------------------------

constexpr const char* kCactus = "#5f8a3a";
constexpr const char* kCactusDark = "#4d7530";

// Only the trunk follows `height`; the arms stay at fixed heights, the second one ending at 3.0,
// so a much shorter trunk would end below them.
void Saguaro(Parts& m, float height, bool twoArms) {
  m.Lathe({},
          {{0.32f, 0, kCactus},
           {0.3f, height - 0.3f, kCactus},
           {0.2f, height - 0.08f, kCactusDark},
           {0, height, kCactusDark}},
          7);
  // The elbow's lower edge, 1.5 - 0.2, meets the foot of the upright arm at 1.3. That foot hangs
  // in the air and so gets a bottom cap.
  m.Tube({0.2f, 1.5f, 0}, {0.8f, 1.5f, 0}, 0.2f, 6, kCactus, false);
  m.Lathe({0.8f, 1.3f, 0}, {{0.2f, 0, kCactus}, {0.2f, 1.2f, kCactus}, {0, 1.4f, kCactusDark}}, 6, true);
  if (twoArms) {
    m.Tube({-0.2f, 2.1f, 0}, {-0.7f, 2.1f, 0}, 0.18f, 6, kCactus, false);
    m.Lathe({-0.7f, 1.92f, 0}, {{0.18f, 0, kCactus}, {0.18f, 0.9f, kCactus}, {0, 1.08f, kCactusDark}}, 6,
            true);
  }
}

void Mesa(Parts& m) {
  // Layered sandstone, wide and flat-topped, for the back rows.
  m.Slab({{-6, 0}, {6, 0}, {5.2f, 2.2f}, {-5.4f, 2.2f}}, -2.5f, 2.5f, "#b5703e");
  // Each layer starts on the top edge of the one below and is less deep, 2.5, then 2.2, then 2.0
  // either way, which leaves ledges at front and back.
  m.Slab({{-5.4f, 2.2f}, {5.2f, 2.2f}, {4.4f, 4.2f}, {-4.6f, 4.4f}}, -2.2f, 2.2f, "#c98550");
  m.Slab({{-4.6f, 4.4f}, {4.4f, 4.2f}, {4.0f, 5.0f}, {-3.9f, 5.1f}}, -2.0f, 2.0f, "#a8623a");
}

void DeadBush(Parts& m) {
  const char* twig = "#8a7558";
  // The first three twigs grow from the ground at the origin; the others fork off partway up.
  const V3 twigs[][2] = {
      {{0, 0, 0}, {-0.5f, 0.8f, 0.1f}},         {{0, 0, 0}, {0.4f, 0.9f, -0.1f}},
      {{0, 0, 0}, {0.1f, 1.0f, 0.3f}},          {{-0.3f, 0.5f, 0}, {-0.8f, 0.7f, -0.2f}},
      {{0.25f, 0.55f, 0}, {0.75f, 0.8f, 0.2f}}, {{0.05f, 0.6f, 0.15f}, {-0.2f, 1.2f, -0.1f}}};
  for (const auto& t : twigs) m.Tube(t[0], t[1], 0.045f, 3, twig, false);
  m.Lump({0, 0.1f, 0}, {0.3f, 0.15f, 0.3f}, 5, 2, 0.1f, 41, "#9c8763");
}

void OilDrum(Parts& m) {
  // A band takes its lower ring's colour, so the ring pairs 4 cm apart make two thin dark hoops,
  // at 0.3 and 0.6.
  m.Lathe({},
          {{0.3f, 0, "#b54a2a"},
           {0.3f, 0.3f, "#8f3a22"},
           {0.3f, 0.34f, "#b54a2a"},
           {0.3f, 0.6f, "#8f3a22"},
           {0.3f, 0.64f, "#b54a2a"},
           {0.3f, 0.9f, "#b54a2a"}},
          8);
}

void WarningSign(Parts& m) {
  m.Box({-0.45f, 0.8f, 0.02f}, {0.08f, 1.6f, 0.08f}, "#666666", Parts::kBottom);
  m.Box({0.45f, 0.8f, 0.02f}, {0.08f, 1.6f, 0.08f}, "#666666", Parts::kBottom);
  m.Slab({{0, 0.9f}, {0.75f, 1.65f}, {0, 2.4f}, {-0.75f, 1.65f}}, -0.04f, 0.0f, "#333333", "#ffcc22");
  // The marks stand 1 cm in front of the yellow face at z = -0.04, so the surfaces do not flicker
  // through each other.
  m.Box({0, 1.75f, -0.06f}, {0.12f, 0.4f, 0.02f}, "#222222");
  m.Box({0, 1.38f, -0.06f}, {0.12f, 0.12f, 0.02f}, "#222222");
}

// --- Night quarry ------------------------------------------------------------------------------

// Halfway between the world's light (the renderer's light direction, which a face turned to
// is drawn in its full colour) and the camera: a lamp facing this way reads round and bright.
constexpr V3 kLit{0.3f, 0.37f, -0.88f};

void LampPost(Parts& m) {
  m.Lathe({}, {{0.14f, 0, "#2a2e40"}, {0.08f, 0.4f, "#2a2e40"}, {0.07f, 5.0f, "#2a2e40"}}, 6);
  m.Box({0.55f, 5.0f, 0}, {1.2f, 0.1f, 0.1f}, "#2a2e40");
  m.Box({1.05f, 4.9f, 0}, {0.5f, 0.14f, 0.3f}, "#1c1f2c");
  m.Box({1.05f, 4.8f, 0}, {0.4f, 0.06f, 0.22f}, "#fff4c0");
  // The disc's centre lies 3 cm in front of the lamp housing, whose front is at z = -0.15.
  m.Disc({1.05f, 4.76f, -0.18f}, kLit, 0.24f, 8, "#fffbe8");
}

void TrafficCone(Parts& m) {
  m.Box({0, 0.03f, 0}, {0.55f, 0.06f, 0.55f}, "#d4561c", Parts::kBottom);
  m.Lathe({0, 0.06f, 0},
          {{0.24f, 0, "#ff6a1f"},
           {0.17f, 0.28f, "#f4f4f4"},
           {0.13f, 0.45f, "#ff6a1f"},
           {0.04f, 0.72f, "#ff6a1f"}},
          8);
}

void PowerPole(Parts& m) {
  m.Lathe({}, {{0.18f, 0, "#4a3b30"}, {0.12f, 9.0f, "#4a3b30"}}, 6);
  m.Box({0, 8.3f, 0}, {2.6f, 0.14f, 0.14f}, "#3a2f27");
  m.Box({0, 7.5f, 0}, {1.8f, 0.12f, 0.12f}, "#3a2f27");
  // The insulators stand on the upper crossarm, whose top is 8.3 + 0.07 = 8.37.
  for (float x : {-1.15f, -0.4f, 0.4f, 1.15f})
    m.Lathe({x, 8.37f, 0}, {{0.05f, 0, "#9fd0e0"}, {0.05f, 0.22f, "#9fd0e0"}, {0, 0.28f, "#9fd0e0"}}, 4);
}

void Barrier(Parts& m) {
  m.Box({0, 0.18f, 0}, {2.0f, 0.36f, 0.6f}, "#9a9aa2", Parts::kBottom);
  m.Box({0, 0.6f, 0}, {2.0f, 0.5f, 0.28f}, "#a8a8b0");
  // Red plates at -0.6 and 0.2 and white ones at -0.2 and 0.6, each 0.4 wide, join into one
  // alternating strip from -0.8 to 0.8.
  for (float x : {-0.6f, 0.2f}) m.Box({x, 0.6f, -0.15f}, {0.4f, 0.3f, 0.02f}, "#e63a2e");
  for (float x : {-0.2f, 0.6f}) m.Box({x, 0.6f, -0.15f}, {0.4f, 0.3f, 0.02f}, "#f2f2f2");
}

void Billboard(Parts& m) {
  m.Box({-1.6f, 1.5f, 0.1f}, {0.18f, 3.0f, 0.18f}, "#3a3d4a", Parts::kBottom);
  m.Box({1.6f, 1.5f, 0.1f}, {0.18f, 3.0f, 0.18f}, "#3a3d4a", Parts::kBottom);
  m.Box({0, 4.2f, 0}, {5.0f, 2.6f, 0.16f}, "#1c1f2c");
  // The sign is stacked toward the camera in 2 cm layers: the board ends at z = -0.08, this panel
  // at -0.10, and the shapes on it at -0.12.
  m.Box({0, 4.2f, -0.09f}, {4.7f, 2.3f, 0.02f}, "#ff3fa4");
  m.Slab({{-1.6f, 3.4f}, {-0.6f, 3.4f}, {-0.2f, 4.3f}, {-0.6f, 5.1f}, {-1.6f, 5.1f}, {-2.0f, 4.3f}}, -0.12f,
         -0.1f, "#ffe14d");
  m.Box({1.0f, 4.7f, -0.11f}, {2.2f, 0.35f, 0.02f}, "#7df0ff");
  m.Box({0.8f, 4.1f, -0.11f}, {1.8f, 0.25f, 0.02f}, "#ffffff");
  m.Box({0.9f, 3.6f, -0.11f}, {2.0f, 0.25f, 0.02f}, "#ffffff");
  for (float x : {-1.5f, 1.5f}) m.Box({x, 5.6f, -0.3f}, {0.3f, 0.12f, 0.3f}, "#fff4c0");
}

void QuarryRock(Parts& m) {
  m.Lump({0, 0.5f, 0}, {1.6f, 1.1f, 1.2f}, 7, 4, 0.25f, 61, "#4a4552", "#5c5766", 0);
}

// --- Snow --------------------------------------------------------------------------------------

constexpr const char* kPine = "#2f5d4a";
constexpr const char* kPineDark = "#244a3b";
constexpr const char* kSnow = "#f4f8fb";

void Pine(Parts& m, int tiers, float height, bool snowy) {
  m.Lathe({}, {{0.16f, 0, "#5a3d2b"}, {0.12f, 0.9f, "#5a3d2b"}}, 5);
  // Each cone is two steps tall and starts one step above the last, so the tiers overlap by half
  // and the top one ends exactly at `height`. For 3 tiers and 5 m the step is 1.1: cones start at
  // 0.6, 1.7 and 2.8, and the last ends at 5.0.
  float base = 0.6f, step = (height - base) / static_cast<float>(tiers + 1);
  for (int t = 0; t < tiers; ++t) {
    float y = base + step * static_cast<float>(t);
    // The radius shrinks by 0.22 of the first tier's with each tier, so a sixth tier would come
    // out negative.
    float r = 1.3f * (1 - 0.22f * static_cast<float>(t)) * height / 5.0f;
    float top = step * 2.0f;
    const char* col = t % 2 ? kPine : kPineDark;
    // The snow starts 55% of the way up, where a straight cone has 45% of its radius left, so
    // snowy and plain tiers share one outline. The phase turns each tier so that the corners do
    // not line up.
    if (snowy)
      m.Lathe({0, y, 0}, {{r, 0, col}, {r * 0.45f, top * 0.55f, kSnow}, {0, top, kSnow}}, 7, true,
              0.4f * static_cast<float>(t));
    else
      m.Lathe({0, y, 0}, {{r, 0, col}, {0, top, col}}, 7, true, 0.4f * static_cast<float>(t));
  }
}

void SnowRock(Parts& m) { m.Lump({0, 0.35f, 0}, {1.1f, 0.8f, 0.9f}, 7, 4, 0.2f, 71, "#6f7f8f", kSnow, 0); }

void Snowman(Parts& m) {
  // The three balls overlap, and the lowest dips slightly into the ground, so no gaps show between
  // them.
  m.Lump({0, 0.45f, 0}, {0.55f, 0.5f, 0.55f}, 6, 4, 0.03f, 81, "#eef3f8");
  m.Lump({0, 1.15f, 0}, {0.4f, 0.38f, 0.4f}, 6, 4, 0.03f, 82, kSnow);
  m.Lump({0, 1.7f, 0}, {0.28f, 0.27f, 0.28f}, 6, 4, 0.03f, 83, kSnow);
  m.Tube({0, 1.7f, -0.25f}, {0, 1.68f, -0.55f}, 0.05f, 4, "#ff8a2a", false);
  m.Lathe({0, 1.9f, 0}, {{0.3f, 0, "#222222"}, {0.18f, 0.04f, "#222222"}, {0.18f, 0.35f, "#222222"}}, 6);
}

void SkiFence(Parts& m) {
  for (float x : {-1.4f, 0.0f, 1.4f}) m.Box({x, 0.6f, 0}, {0.07f, 1.2f, 0.07f}, "#cccccc", Parts::kBottom);
  for (float y : {0.35f, 0.7f, 1.05f}) m.Box({0, y, -0.05f}, {3.0f, 0.18f, 0.02f}, "#ff6a1f");
}

void SlalomFlag(Parts& m) {
  m.Lathe({}, {{0.03f, 0, "#dddddd"}, {0.03f, 1.7f, "#dddddd"}}, 4);
  m.Slab({{0.03f, 1.1f}, {0.75f, 1.1f}, {0.75f, 1.65f}, {0.03f, 1.65f}}, -0.01f, 0.01f, "#e8323c");
}

// --- The finish --------------------------------------------------------------------------------

// A row of spectators, some cheering with their arms up.
void Crowd(Parts& m, std::uint32_t seed) {
  static const char* shirts[] = {"#e63a2e", "#2e7be6", "#f2c12e", "#3fbf5a", "#b04ae0",
                                 "#ff8a2a", "#f2f2f2", "#1fb5b5", "#e64a9a", "#30384a"};
  static const char* legs[] = {"#2a3550", "#3b3b3b", "#5a4a3a", "#1e2a3a"};
  static const char* skin[] = {"#f0c8a0", "#c98e62", "#8a5a3a", "#e8b088"};
  static const char* hair[] = {"#3a2a1e", "#1e1a18", "#c9a060", "#7a4a2a"};
  Jitter j(seed);
  int cheering = 0;
  for (int i = 0; i < 5; ++i) {
    // Neighbours stay at least 0.8 - 0.24 = 0.56 apart, more than the 0.44 width of a body, so
    // they never merge.
    float x = -1.6f + 0.8f * static_cast<float>(i) + j.Next(-0.12f, 0.12f);
    float z = j.Next(-0.25f, 0.25f);
    float h = j.Next(0.85f, 1.1f);
    // `n` must match the list's length. Stopping at 0.999 keeps the index in range: with ten
    // entries the highest value is 9.99, which truncates to 9.
    auto pickOf = [&](auto& list, int n) {
      return list[static_cast<int>(j.Next(0, 0.999f) * static_cast<float>(n))];
    };
    const char* shirt = pickOf(shirts, 10);
    m.Box({x, 0.42f * h, z}, {0.34f, 0.84f * h, 0.22f}, pickOf(legs, 4),
          Parts::kBottom | Parts::kTop | Parts::kBack);
    m.Box({x, 1.1f * h, z}, {0.44f, 0.56f * h, 0.26f}, shirt, Parts::kBottom | Parts::kBack);
    V3 head{x, 1.55f * h, z};
    // Braced lists are evaluated left to right, so skin is drawn before hair on every compiler.
    // The last ring may have a null colour because it is a point, with neither a band above it nor
    // a cap. The phase of an eighth of a turn puts a flat side of the head toward the camera.
    m.Lathe(head, {{0, -0.14f, pickOf(skin, 4)}, {0.13f, 0.03f, pickOf(hair, 4)}, {0, 0.17f, nullptr}}, 4,
            false, 0.785f);
    // At most two of the five cheer. Once two do, the draw is skipped as well, which shifts the
    // random values for the people after them.
    if (cheering < 2 && j.Next(0, 1) < 0.5f) {
      ++cheering;
      m.Tube({x - 0.2f, 1.3f * h, z}, {x - 0.35f, 1.85f * h, z}, 0.06f, 3, shirt, false);
      m.Tube({x + 0.2f, 1.3f * h, z}, {x + 0.35f, 1.85f * h, z}, 0.06f, 3, shirt, false);
    }
  }
}

void Banner(Parts& m) {
  m.Lathe({-4.2f, 0, 0}, {{0.09f, 0, "#d0d0d0"}, {0.09f, 4.2f, "#d0d0d0"}}, 5);
  m.Lathe({4.2f, 0, 0}, {{0.09f, 0, "#d0d0d0"}, {0.09f, 4.2f, "#d0d0d0"}}, 5);
  m.Box({0, 3.5f, 0}, {8.2f, 1.2f, 0.05f}, "#d23c3c");
  // Only the dark squares are drawn, over the red cloth. Even columns use the row at 3.5 and odd
  // ones the row at 3.15, making a two-row chequer from x = -4 to 4.
  for (int i = 0; i < 16; ++i) {
    float x0 = -4.0f + 0.5f * static_cast<float>(i);
    float y0 = 3.15f + (i % 2 ? 0.0f : 0.35f);
    m.Face({x0, y0, -0.04f}, {x0 + 0.5f, y0, -0.04f}, {x0 + 0.5f, y0 + 0.35f, -0.04f}, "#111111",
           {x0, y0, 1});
    m.Face({x0, y0, -0.04f}, {x0 + 0.5f, y0 + 0.35f, -0.04f}, {x0, y0 + 0.35f, -0.04f}, "#111111",
           {x0, y0, 1});
  }
  m.Box({0, 3.95f, -0.04f}, {8.0f, 0.16f, 0.02f}, "#f5f5f5");
}

void Flag(Parts& m, const char* cloth) {
  m.Lathe({},
          {{0.06f, 0, "#cfcfcf"}, {0.04f, 5.0f, "#cfcfcf"}, {0.07f, 5.05f, "#ffcc33"}, {0, 5.15f, "#ffcc33"}},
          5);
  // The two sheets share the edge from the outer upper corner to the lower hoist corner, forming
  // one cloth that narrows away from the pole.
  m.Sheet({0.05f, 4.9f, 0}, {1.6f, 4.6f, 0}, {0.05f, 3.9f, 0}, cloth);
  m.Sheet({1.6f, 4.6f, 0}, {1.7f, 4.05f, 0}, {0.05f, 3.9f, 0}, cloth);
}

// --- The foreground ----------------------------------------------------------------------------
// Mounds of earth, snow and rock in front of the course, with grass, a post or a bollard on top.
// Their tops stay below the course's surface line, and their bodies reach 8 m down, below the
// bottom of the screen even when the view widens, so they rise out of the ground in front.

constexpr float kDeep = 8.0f;

void Mound(Parts& m, const char* color, const char* top, std::uint32_t seed, float width = 1.2f) {
  // Without jitter the top is at -4 + 4.25 = 0.25. The 8% roughness acts on the full 4.25, so the
  // peak can land anywhere from about -0.09 to 0.59; raising either number moves it noticeably.
  m.Lump({0, -kDeep / 2, 0}, {width, kDeep / 2 + 0.25f, 0.75f}, 7, 5, 0.08f, seed, color, top);
}

void Tuft(Parts& m, const char* mound, const char* blade, std::uint32_t seed) {
  Mound(m, mound, nullptr, seed);
  // An offset seed keeps the blades from reusing the mound's own random sequence.
  Jitter j(seed + 7);
  for (int i = 0; i < 7; ++i) {
    float x = -0.6f + 0.2f * static_cast<float>(i) + j.Next(-0.05f, 0.05f);
    float lean = j.Next(-0.2f, 0.2f);
    float top = 0.45f + j.Next(0.0f, 0.25f);
    m.Sheet({x - 0.08f, -0.05f, -0.55f}, {x + 0.08f, -0.05f, -0.55f}, {x + lean, top, -0.6f}, blade);
  }
}

void Stone(Parts& m, const char* color, const char* top) {
  // The seed is fixed, so every stone has the same shape and differs only in its colours.
  m.Lump({0, -kDeep / 2, 0}, {0.9f, kDeep / 2 + 0.45f, 0.7f}, 7, 5, 0.14f, 91, color, top);
}

void Post(Parts& m) {
  Mound(m, "#3d5a2a", nullptr, 95, 0.9f);
  m.Box({0, 0.3f, -0.2f}, {0.16f, 1.0f, 0.16f}, "#6b4a2b", Parts::kBottom);
  // The radius 0.113 is half the diagonal of the 0.16 square post, and the eighth of a turn lines
  // the cap's corners up with the post's.
  m.Lathe({0, 0.8f, -0.2f}, {{0.113f, 0, "#7a5733"}, {0, 0.14f, "#7a5733"}}, 4, false, 0.785f);
}

void SnowClump(Parts& m) {
  Mound(m, "#dfe8f2", kSnow, 101, 1.3f);
  m.Lump({0.35f, 0.25f, -0.2f}, {0.35f, 0.2f, 0.3f}, 6, 3, 0.1f, 102, kSnow);
}

void Bollard(Parts& m) {
  // The block is centred at half its depth, so its top is at height 0, where the striped post
  // stands.
  m.Box({0, -kDeep / 2, 0}, {0.9f, kDeep, 0.9f}, "#4a4d5a", Parts::kBottom);
  m.Lathe({0, 0, -0.1f},
          {{0.12f, 0, "#ffcc22"},
           {0.12f, 0.25f, "#222222"},
           {0.12f, 0.4f, "#ffcc22"},
           {0.12f, 0.55f, "#222222"},
           {0.12f, 0.7f, "#3a3d4a"},
           {0.08f, 0.78f, "#3a3d4a"}},
          6);
}

}  // namespace

// Returns false if a model could not be written, but still tries the rest, so one run reports each
// failure.
bool WritePropMeshes(const std::filesystem::path& dir) {
  using Make = std::function<void(Parts&)>;
  // The name becomes part of the file name, so it must be unique; a repeated one would overwrite
  // the earlier model.
  const std::pair<const char*, Make> props[] = {
      {"tree1", BroadleafTree},
      {"tree2", PoplarTree},
      {"tree3", OakTree},
      {"bush1", [](Parts& m) { Bush(m, 1, nullptr); }},
      {"bush2", [](Parts& m) { Bush(m, 5, "#e8a0c8"); }},
      {"rock1", [](Parts& m) { Rock(m, 3, kStone, "#a2a4a8"); }},
      {"fence", Fence},
      {"haybale", HayBales},
      {"saguaro1", [](Parts& m) { Saguaro(m, 3.6f, true); }},
      {"saguaro2", [](Parts& m) { Saguaro(m, 4.4f, false); }},
      {"rock2", [](Parts& m) { Rock(m, 7, "#a0603a", "#b87448"); }},
      {"mesa", Mesa},
      {"deadbush", DeadBush},
      {"drum", OilDrum},
      {"warnsign", WarningSign},
      {"lamppost", LampPost},
      {"cone", TrafficCone},
      {"pylon", PowerPole},
      {"barrier", Barrier},
      {"billboard", Billboard},
      {"quarryrock", QuarryRock},
      {"pine1", [](Parts& m) { Pine(m, 3, 5.0f, true); }},
      {"pine2", [](Parts& m) { Pine(m, 4, 6.5f, false); }},
      {"pine3", [](Parts& m) { Pine(m, 2, 3.4f, true); }},
      {"snowrock", SnowRock},
      {"snowman", Snowman},
      {"skifence", SkiFence},
      {"slalomflag", SlalomFlag},
      {"crowd1", [](Parts& m) { Crowd(m, 1); }},
      {"crowd2", [](Parts& m) { Crowd(m, 2); }},
      {"crowd3", [](Parts& m) { Crowd(m, 3); }},
      {"banner", Banner},
      {"flag1", [](Parts& m) { Flag(m, "#e63a2e"); }},
      {"flag2", [](Parts& m) { Flag(m, "#f2c12e"); }},
      {"flag3", [](Parts& m) { Flag(m, "#2e7be6"); }},
      {"fg_tuft", [](Parts& m) { Tuft(m, "#35582a", "#8cc04a", 111); }},
      {"fg_drytuft", [](Parts& m) { Tuft(m, "#7a5a3a", "#c9b060", 121); }},
      {"fg_stone", [](Parts& m) { Stone(m, "#5f5a55", "#77716a"); }},
      {"fg_sandstone", [](Parts& m) { Stone(m, "#94583a", "#b0704a"); }},
      {"fg_post", Post},
      {"fg_snow", SnowClump},
      {"fg_bollard", Bollard},
  };
  // An existing directory is fine. A failure to create one throws instead of returning false.
  std::filesystem::create_directories(dir);
  bool ok = true;
  for (const auto& [name, make] : props) {
    Parts m;
    make(m);
    const std::string file = std::string("prop_") + name + ".json";
    if (!m.Write(dir / file)) {
      std::fprintf(stderr, "assetgen: cannot write %s\n", (dir / file).string().c_str());
      ok = false;
    }
  }
  return ok;
}

}  // namespace assetgen
