#include "GroundTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "Raster.h"

namespace assetgen {

namespace {

constexpr int kWidth = 384, kHeight = 192;  // 6 m by 3 m
constexpr float kPxPerMetre = 64;

std::uint32_t Hash(int x, int y, std::uint32_t seed) {
  std::uint32_t h = seed * 0x9e3779b9u ^ static_cast<std::uint32_t>(x) * 0x85ebca6bu ^
                    static_cast<std::uint32_t>(y) * 0xc2b2ae35u;
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  return h;
}

float Rand(int x, int y, std::uint32_t seed) {
  return static_cast<float>(Hash(x, y, seed) >> 8) / 16777216.0f;
}

int Wrap(int i, int n) { return ((i % n) + n) % n; }

float Smooth(float t) { return t * t * (3 - 2 * t); }

float SmoothStep(float e0, float e1, float v) { return Smooth(std::clamp((v - e0) / (e1 - e0), 0.0f, 1.0f)); }

// Value noise in 0..1 over pixel coordinates, repeating across the picture's width: the
// lattice has `across` cells over the width and its x index wraps.
float Noise(float x, float y, int across, std::uint32_t seed) {
  const float cell = static_cast<float>(kWidth) / static_cast<float>(across);
  const float fx = x / cell, fy = y / cell;
  const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
  const float tx = Smooth(fx - static_cast<float>(ix)), ty = Smooth(fy - static_cast<float>(iy));
  auto at = [&](int i, int j) { return Rand(Wrap(i, across), j, seed); };
  const float a = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
  const float b = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
  return a + (b - a) * ty;
}

// Octaves of Noise, each with twice the cells of the last; 0..1.
float Fbm(float x, float y, int across, int octaves, std::uint32_t seed) {
  float sum = 0, weight = 1, total = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += Noise(x, y, across << o, seed + static_cast<std::uint32_t>(o) * 101u) * weight;
    total += weight;
    weight *= 0.5f;
  }
  return sum / total;
}

Rgba Scale(Rgba c, float s) { return {c.r * s, c.g * s, c.b * s, c.a}; }

enum class Lip { Grass, Gravel, Snow };

struct GroundLook {
  const char* file;
  std::uint32_t seed;
  Lip lip;
  Rgba lipTop, lipBottom;
  float lipDepth, lipRagged;  // metres: the lip's mean depth and how far its lower edge wanders
  Rgba dirt, dirtDark, speck, pebble;
  Rgba strata[3];
  Rgba deep;  // the colour the dirt fades into at the band's bottom, as drawn
  // The picture is drawn as it is, unlit: the lip and the dirt are darkened by these to sit
  // with the lit faces around them (the front face below the band is in the sun's shade).
  float lipShade, dirtShade;
};

// A pebble in the cell (cx, cy) of a grid of `cell` pixels, or none.
struct Pebble {
  bool here = false;
  float x = 0, y = 0, rx = 0, ry = 0;
};

Pebble PebbleIn(int cx, int cy, int across, float cell, float chance, std::uint32_t seed) {
  Pebble p;
  const int wx = Wrap(cx, across);
  if (Rand(wx, cy, seed) > chance) return p;
  p.here = true;
  p.x = (static_cast<float>(cx) + 0.2f + 0.6f * Rand(wx, cy, seed + 1)) * cell;
  p.y = (static_cast<float>(cy) + 0.2f + 0.6f * Rand(wx, cy, seed + 2)) * cell;
  const float r = 1.5f + 4.5f * Rand(wx, cy, seed + 3) * Rand(wx, cy, seed + 4);
  p.rx = r * (1.0f + 0.5f * Rand(wx, cy, seed + 5));
  p.ry = r * (0.6f + 0.3f * Rand(wx, cy, seed + 6));
  return p;
}

// Shades pixel (x, y) when a pebble of the grid covers it: lit from above, with a dark rim.
bool PebbleAt(float x, float y, float cell, float chance, std::uint32_t seed, Rgba colour, Rgba& out) {
  const int across = static_cast<int>(std::lround(static_cast<float>(kWidth) / cell));
  const int cx = static_cast<int>(std::floor(x / cell)), cy = static_cast<int>(std::floor(y / cell));
  for (int j = cy - 1; j <= cy + 1; ++j)
    for (int i = cx - 1; i <= cx + 1; ++i) {
      const Pebble p = PebbleIn(i, j, across, cell, chance, seed);
      if (!p.here) continue;
      // The picture repeats across its width: measure x the short way round.
      float dx = x - p.x;
      dx -= std::round(dx / kWidth) * kWidth;
      const float nx = dx / p.rx, ny = (y - p.y) / p.ry;
      const float d = nx * nx + ny * ny;
      if (d > 1) continue;
      const float tone = 0.8f + 0.35f * Rand(Wrap(i, across), j, seed + 7);
      float light = 1.0f - 0.35f * ny - 0.1f * nx;
      if (d > 0.7f) light *= 0.7f;  // the rim
      out = Scale(colour, tone * light);
      return true;
    }
  return false;
}

// How deep (pixels) the lip reaches at column x: a slow wander, plus blades, pebbles or lumps.
float LipEdge(const GroundLook& g, float x) {
  const float base = g.lipDepth * kPxPerMetre, ragged = g.lipRagged * kPxPerMetre;
  float e = base + ragged * (Fbm(x, 0, 6, 3, g.seed + 11) - 0.5f) * 2.0f;
  const float fine = Noise(x, 0, 96, g.seed + 12);
  switch (g.lip) {
    case Lip::Grass:  // tufts hanging over the dirt
      e += ragged * 0.9f * std::pow(fine, 3.0f) - ragged * 0.2f;
      break;
    case Lip::Gravel:  // loose stones along the edge
      e += ragged * 0.5f * (fine - 0.5f);
      break;
    case Lip::Snow:  // a soft overhang with short icicles
      e += ragged * 0.3f * (Noise(x, 0, 24, g.seed + 13) - 0.5f) + ragged * 1.2f * std::pow(fine, 6.0f);
      break;
  }
  return std::max(4.0f, e);
}

Rgba LipPixel(const GroundLook& g, float x, float y, float edge) {
  const float t = std::clamp(y / edge, 0.0f, 1.0f);
  Rgba c = Mix(g.lipTop, g.lipBottom, t);
  switch (g.lip) {
    case Lip::Grass: {
      // Blades: noise stretched down the picture, darker towards the roots.
      const float blade = Noise(x, y * 0.12f, 128, g.seed + 21);
      c = Scale(c, 0.78f + 0.4f * blade);
      if (Rand(static_cast<int>(x), static_cast<int>(y), g.seed + 22) > 0.985f) c = Scale(c, 1.3f);
      break;
    }
    case Lip::Gravel: {
      Rgba stone;
      if (PebbleAt(x, y, 6, 0.8f, g.seed + 23, Mix(g.lipTop, g.lipBottom, 0.3f), stone)) c = stone;
      c = Scale(c, 0.9f + 0.2f * Noise(x, y, 64, g.seed + 24));
      break;
    }
    case Lip::Snow: {
      c = Scale(c, 0.96f + 0.06f * Fbm(x, y, 24, 2, g.seed + 25));
      if (Rand(static_cast<int>(x), static_cast<int>(y), g.seed + 26) > 0.992f)
        c = Mix(c, Rgba{1, 1, 1, 1}, 0.8f);
      break;
    }
  }
  // A lighter rim where the lip meets the surface line.
  if (y < 2.5f) c = Mix(c, Rgba{1, 1, 1, 1}, 0.12f);
  return c;
}

Rgba DirtPixel(const GroundLook& g, float x, float y, float edge) {
  const float metres = y / kPxPerMetre;
  Rgba c = Mix(g.dirt, g.dirtDark, Fbm(x, y, 12, 4, g.seed + 31));
  // Strata: wavy bands from 1 m down, softened at their borders.
  const float wave = (Fbm(x, y * 0.5f, 4, 3, g.seed + 32) - 0.5f) * 0.6f;
  const float s = (metres + wave - 1.0f) / 0.5f;
  if (s > -0.5f) {
    const int band = static_cast<int>(std::floor(std::max(0.0f, s)));
    const float within = std::max(0.0f, s) - static_cast<float>(band);
    const Rgba here = g.strata[band % 3], next = g.strata[(band + 1) % 3];
    Rgba layer = Mix(here, next, SmoothStep(0.85f, 1.0f, within));
    layer = Scale(layer, 0.9f + 0.2f * Fbm(x, y * 3.0f, 24, 2, g.seed + 33));
    c = Mix(c, layer, SmoothStep(-0.5f, 0.3f, s));
  }
  // Speckles and pebbles, fewer deeper down.
  const float r = Rand(static_cast<int>(x), static_cast<int>(y), g.seed + 34);
  if (r > 0.975f)
    c = Mix(c, g.speck, 0.4f);
  else if (r < 0.02f)
    c = Scale(c, 0.75f);
  Rgba stone;
  if (PebbleAt(x, y, 24, 0.5f - 0.08f * metres, g.seed + 35, g.pebble, stone)) c = stone;
  // The lip's shadow on the dirt just under it.
  const float below = (y - edge) / kPxPerMetre;
  c = Scale(c, 1.0f - 0.45f * std::exp(-below / 0.06f));
  // Deeper down it all fades into one colour, the face's own below the band.
  return Mix(Scale(c, g.dirtShade), g.deep, SmoothStep(2.2f, 2.9f, metres));
}

std::vector<Rgba> Paint(const GroundLook& g) {
  std::vector<Rgba> px(static_cast<std::size_t>(kWidth) * kHeight);
  for (int x = 0; x < kWidth; ++x) {
    const float fx = static_cast<float>(x) + 0.5f;
    const float edge = LipEdge(g, fx);
    for (int y = 0; y < kHeight; ++y) {
      const float fy = static_cast<float>(y) + 0.5f;
      Rgba c = fy < edge ? Scale(LipPixel(g, fx, fy, edge), g.lipShade) : DirtPixel(g, fx, fy, edge);
      c.a = 1;
      px[static_cast<std::size_t>(y) * kWidth + x] = c;
    }
  }
  return px;
}

Canvas Picture(const GroundLook& g) {
  const std::vector<Rgba> px = Paint(g);
  Canvas c(kWidth, kHeight);
  const float w = static_cast<float>(kWidth), h = static_cast<float>(kHeight);
  c.Fill(
      RoundRect(0, 0, w, h, 0),
      [&](Vec p) {
        const int x = std::clamp(static_cast<int>(p.x), 0, kWidth - 1);
        const int y = std::clamp(static_cast<int>(p.y), 0, kHeight - 1);
        return px[static_cast<std::size_t>(y) * kWidth + x];
      },
      1);
  return c;
}

// clang-format off
const GroundLook kLooks[] = {
    {.file = "ground_meadow.png", .seed = 7, .lip = Lip::Grass,  // grass over brown dirt
     .lipTop = Hex(0x6fb84a), .lipBottom = Hex(0x3f7a2c), .lipDepth = 0.30f, .lipRagged = 0.09f,
     .dirt = Hex(0x7a5436), .dirtDark = Hex(0x5f3f27), .speck = Hex(0xa07a55), .pebble = Hex(0x8f8475),
     .strata = {Hex(0x6b4a30), Hex(0x5c3d27), Hex(0x74523a)}, .deep = Hex(0x34231a),
     .lipShade = 0.8f, .dirtShade = 0.72f},
    {.file = "ground_desert.png", .seed = 19, .lip = Lip::Gravel,  // pale gravel over sand and sandstone
     .lipTop = Hex(0xf0dcaa), .lipBottom = Hex(0xd6b77e), .lipDepth = 0.22f, .lipRagged = 0.07f,
     .dirt = Hex(0xc99a5e), .dirtDark = Hex(0xb0814a), .speck = Hex(0xe2c28c), .pebble = Hex(0xa88f72),
     .strata = {Hex(0xbd7e4c), Hex(0xa9683f), Hex(0xc58f5c)}, .deep = Hex(0x7a4a2e),
     .lipShade = 0.85f, .dirtShade = 0.85f},
    {.file = "ground_night.png", .seed = 31, .lip = Lip::Gravel,  // blue-grey gravel over quarry rock
     .lipTop = Hex(0x8a95b0), .lipBottom = Hex(0x5e6780), .lipDepth = 0.20f, .lipRagged = 0.06f,
     .dirt = Hex(0x444857), .dirtDark = Hex(0x363945), .speck = Hex(0x6c7488), .pebble = Hex(0x707687),
     .strata = {Hex(0x3b3e4b), Hex(0x33353f), Hex(0x42465a)}, .deep = Hex(0x1e2028),
     .lipShade = 0.85f, .dirtShade = 0.8f},
    {.file = "ground_snow.png", .seed = 43, .lip = Lip::Snow,  // snow over frozen dirt and rock
     .lipTop = Hex(0xfafcff), .lipBottom = Hex(0xcfdcec), .lipDepth = 0.42f, .lipRagged = 0.08f,
     .dirt = Hex(0x615b66), .dirtDark = Hex(0x4e4954), .speck = Hex(0xd5e0ec), .pebble = Hex(0x8b8a93),
     .strata = {Hex(0x57525f), Hex(0x4a4651), Hex(0x625d6b)}, .deep = Hex(0x38353f),
     .lipShade = 0.92f, .dirtShade = 0.85f},
};
// clang-format on

}  // namespace

bool WriteGroundTextures(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  bool ok = true;
  for (const GroundLook& g : kLooks) {
    if (Picture(g).WritePng(dir / g.file)) continue;
    std::fprintf(stderr, "assetgen: cannot write %s\n", (dir / g.file).string().c_str());
    ok = false;
  }
  return ok;
}

}  // namespace assetgen
