#include "platform/render/SkyScenery.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/render/SkyWorkers.h"

namespace fl {

namespace {

// Seeded numbers in a fixed order, the same on every machine.
class Dice {
 public:
  explicit Dice(std::uint32_t seed) : state_(seed * 2654435761u + 0x9e3779b9u) {}
  float Next() {
    std::uint32_t x = (state_ += 0x6d2b79f5u);
    x = (x ^ (x >> 15)) * (x | 1u);
    x ^= x + (x ^ (x >> 7)) * (x | 61u);
    return static_cast<float>((x ^ (x >> 14)) & 0xffffff) / static_cast<float>(0x1000000);
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }

 private:
  std::uint32_t state_;
};

Color Shade(const Color& c, float f) { return {Clamp01(c.r * f), Clamp01(c.g * f), Clamp01(c.b * f), c.a}; }
Color Mix(const Color& a, const Color& b, float t) { return Color::Lerp(a, b, t); }

// Distance from a to b around a circle of length `period`, signed (b right of a is positive).
float Around(float a, float b, float period) {
  float d = std::fmod(b - a, period);
  if (d > period / 2) d -= period;
  if (d < -period / 2) d += period;
  return d;
}

// A periodic triangle wave from 0 to 1.
float Tri(float u) {
  float f = u - std::floor(u);
  return f < 0.5f ? 2 * f : 2 - 2 * f;
}

// Waves of whole numbers of periods across the strip, so the sum wraps seamlessly.
struct Waves {
  int count[3];
  float phase[3], weight[3];
  Waves(Dice& dice, float width, float wavelength) {
    for (int k = 0; k < 3; ++k) {
      const float scale = static_cast<float>(1 << k);
      count[k] =
          std::max(1, static_cast<int>(std::lround(width / wavelength * scale * dice.Range(0.8f, 1.3f))));
      phase[k] = dice.Next();
      weight[k] = 1.0f / scale;
    }
  }
  // From 0 to 1 at pixel x of a strip `width` wide.
  float At(float x, float width) const {
    float sum = 0, total = 0;
    for (int k = 0; k < 3; ++k) {
      sum += weight[k] *
             (0.5f + 0.5f * std::sin(2 * kPi * (static_cast<float>(count[k]) * x / width + phase[k])));
      total += weight[k];
    }
    return sum / total;
  }
};

// Fills each column up to top(x), lit on slopes that face the left (the sun's side) and
// shaded on those that face right, as `shade` of the colour says; `paint` may recolour a
// pixel (snow above a line, strata) by its column and row. (Templates, so that both are
// inlined into the loop over every pixel.)
struct AsItIs {
  Color operator()(int, int, const Color& c) const { return c; }
};
template <class Top, class Paint = AsItIs>
void Heightfield(SkyStrip& s, const Top& top, const Color& color, float shade, const Paint& paint = {}) {
  for (int x = s.FirstColumn(); x < s.EndColumn(); ++x) {
    const float fx = static_cast<float>(x) + 0.5f;
    const float t = std::min(top(fx), static_cast<float>(s.Height()) - 0.5f);
    const float slope = top(fx + 1.5f) - top(fx - 1.5f);
    const Color c = Shade(color, 1 + shade * std::clamp(slope / 3, -1.0f, 1.0f));
    const int rows = std::min(s.Height(), static_cast<int>(std::ceil(t)));
    for (int y = 0; y < rows; ++y) s.Blend(x, y, paint(x, y, c), t - static_cast<float>(y));
  }
}

// Cones of rock, each with its own steepness on either side, and a jagged edge along them.
void Mountains(SkyStrip& s, Dice& dice, const SkyScenery::Look& look, float unit, float snowLine) {
  const float W = static_cast<float>(s.Width()), H = static_cast<float>(s.Height());
  struct Peak {
    float x, h, left, right;
  };
  std::vector<Peak> peaks;
  const int n = std::max(3, static_cast<int>(W / (150 * unit)));
  for (int i = 0; i < n; ++i)
    peaks.push_back({(static_cast<float>(i) + dice.Range(0.1f, 0.9f)) * W / static_cast<float>(n),
                     H * dice.Range(0.45f, 0.98f), dice.Range(0.55f, 1.1f), dice.Range(0.55f, 1.1f)});
  const int j1 = n * 5 + 1, j2 = n * 13 + 3;
  const float p1 = dice.Next(), p2 = dice.Next();
  // The highest cone at x; `facing` the distance from its peak (positive right of it) and
  // `peak` its height.
  auto cone = [&](float x, float* facing, float* peak) {
    float best = -1e9f;
    for (const Peak& p : peaks) {
      const float d = Around(p.x, x, W);
      const float h = p.h - std::fabs(d) * (d < 0 ? p.left : p.right);
      if (h > best) {
        best = h;
        if (facing) *facing = d;
        if (peak) *peak = p.h;
      }
    }
    return best;
  };
  auto top = [&](float x) {
    const float jag = H * (0.035f * Tri(static_cast<float>(j1) * x / W + p1) +
                           0.018f * Tri(static_cast<float>(j2) * x / W + p2));
    return std::max(H * 0.18f, cone(x, nullptr, nullptr) + jag);
  };
  const Color dark = Shade(look.color, 0.84f);
  const Color snowShade = Mix(look.accent, look.color, 0.28f);
  const int broad = n * 2 + 1;
  // The cone and the snow line depend on the column alone: worked out once a column, not once
  // a pixel (the columns are painted one after another).
  int column = -1;
  float facing = 0, peak = 0, line = 0;
  Heightfield(s, top, look.color, 0, [&](int x, int y, const Color& c) {
    if (x != column) {
      column = x;
      const float fx = static_cast<float>(x) + 0.5f;
      cone(fx, &facing, &peak);
      // Snow over the upper part of each peak, above `snowLine` at least, down to a ragged line
      // that dips along the gullies and rises over the spurs.
      const float cap = peak - (peak - H * 0.25f) * 0.5f;
      line = std::max(H * snowLine, cap) + H * (0.06f * Tri(static_cast<float>(broad) * fx / W + p2) +
                                                0.035f * Tri(static_cast<float>(j1) * fx / W + p1) - 0.045f);
    }
    const float fy = static_cast<float>(y);
    // The far side of the ridge from the light; the ridge line leans away down from the peak.
    const bool shadow = facing > (peak - fy) * 0.35f;
    if (snowLine < 1 && fy > line) return shadow ? snowShade : look.accent;
    return shadow ? dark : c;
  });
}

// Flat-topped tables of rock with sheer cliffs, scree at their feet and bands of lighter rock.
void Mesas(SkyStrip& s, Dice& dice, const SkyScenery::Look& look, float unit) {
  const float W = static_cast<float>(s.Width()), H = static_cast<float>(s.Height());
  struct Mesa {
    float x, half, h;
  };
  std::vector<Mesa> mesas;
  const int n = std::max(2, static_cast<int>(W / (260 * unit)));
  for (int i = 0; i < n; ++i)
    mesas.push_back({(static_cast<float>(i) + dice.Range(0.2f, 0.8f)) * W / static_cast<float>(n),
                     dice.Range(25, 95) * unit, H * dice.Range(0.45f, 0.95f)});
  Dice bumps(static_cast<std::uint32_t>(look.seed) + 55u);
  Waves dunes(bumps, W, 320 * unit);
  auto mesa = [&](float x, float* facing) {
    float best = H * (0.1f + 0.1f * dunes.At(x, W));
    for (const Mesa& m : mesas) {
      const float d = Around(m.x, x, W);
      const float t = std::fabs(d) - m.half;
      const float cliff = m.h - std::max(0.0f, t) * 3.2f;
      const float scree = m.h * 0.42f - std::max(0.0f, t) * 0.55f;
      const float h = std::min(m.h, std::max(cliff, scree));
      if (h > best) {
        best = h;
        if (facing) *facing = t > 0 ? d : 0;
      }
    }
    return best;
  };
  const Color dark = Shade(look.color, 0.82f);
  const float band = std::max(2.0f, 6 * unit);
  Heightfield(
      s, [&](float x) { return mesa(x, nullptr); }, look.color, 0,
      [&](int x, int y, const Color& c) {
        float facing = 0;
        mesa(static_cast<float>(x) + 0.5f, &facing);
        const bool lighter = static_cast<int>(static_cast<float>(y) / band) % 3 == 1 && y > H * 0.3f;
        const Color base = lighter ? look.accent : c;
        return facing > 0 ? Shade(base, 0.84f)
                          : (facing < 0 ? base : (lighter ? base : Mix(base, dark, 0.15f)));
      });
}

// Blocks of towers, some stepped or with a mast, and a grid of windows of which a few are lit.
void Skyline(SkyStrip& s, Dice& dice, const SkyScenery::Look& look, float unit) {
  const float W = static_cast<float>(s.Width()), H = static_cast<float>(s.Height());
  const Color dim = Mix(look.color, look.accent, 0.12f);
  float x = 0;
  while (x < W) {
    const float w = dice.Range(26, 70) * unit;
    const bool tall = dice.Next() < 0.18f;
    const float h = H * (tall ? dice.Range(0.8f, 0.97f) : dice.Range(0.25f, 0.75f));
    s.FillRect(x, 0, x + w, h, look.color);
    float roof = h;
    if (dice.Next() < 0.3f && h < H * 0.8f) {  // a narrower storey on top
      const float inset = w * dice.Range(0.15f, 0.3f);
      roof = h + H * dice.Range(0.05f, 0.15f);
      s.FillRect(x + inset, h - 1, x + w - inset, roof, look.color);
    }
    if (tall)
      s.FillRect(x + w * 0.5f - unit, roof - 1, x + w * 0.5f + unit, std::min(H, roof + H * 0.1f),
                 look.color);
    // Windows: small panes in rows, a third of them lit.
    const float pane = 3 * unit, paneH = 4 * unit, stepX = 7 * unit, stepY = 9 * unit;
    for (float wy = 6 * unit; wy + paneH < h - 4 * unit; wy += stepY)
      for (float wx = x + 4 * unit; wx + pane < x + w - 3 * unit; wx += stepX)
        s.FillRect(wx, wy, wx + pane, wy + paneH, dice.Next() < 0.3f ? look.accent : dim);
    x += w + (dice.Next() < 0.3f ? dice.Range(2, 8) * unit : 0);
  }
}

// Rolling hills, or dunes with a sharp crest, from seeded waves.
void Hills(SkyStrip& s, Dice& dice, const SkyScenery::Look& look, float unit) {
  const float W = static_cast<float>(s.Width()), H = static_cast<float>(s.Height());
  const Waves waves(dice, W, 420 * unit);
  const bool dunes = look.style == SkyStyle::Desert;
  Heightfield(
      s,
      [&](float x) {
        float f = waves.At(x, W);
        if (dunes) f = std::pow(f, 1.8f);
        return H * (0.3f + 0.7f * f);
      },
      look.color, dunes ? 0.14f : 0.08f);
}

// The low bank the near row stands on.
float Bank(const Waves& w, float x, float width, float H) { return H * (0.14f + 0.08f * w.At(x, width)); }

void Trees(SkyStrip& s, Dice& dice, const SkyScenery::Look& look, float unit, const Waves& bank) {
  const float W = static_cast<float>(s.Width()), H = static_cast<float>(s.Height());
  const Color trunk = Shade(look.color, 0.7f);
  const Color leaves = Shade(look.color, 1.08f);
  for (float x = dice.Range(0, 20) * unit; x < W; x += dice.Range(12, 55) * unit) {
    const float g = Bank(bank, x, W, H) - 2 * unit;
    if (dice.Next() < 0.3f) {  // a bush
      s.FillCircle(x, g, dice.Range(6, 13) * unit, look.color);
      continue;
    }
    const float r = std::min(H * 0.2f, dice.Range(10, 20) * unit);
    const float stem = std::max(0.0f, std::min(H - g - 2.6f * r, dice.Range(8, 22) * unit));
    s.FillRect(x - 2 * unit, g, x + 2 * unit, g + stem + r, trunk);
    const float cy = g + stem + r;
    s.FillCircle(x, cy, r, leaves);
    s.FillCircle(x - r * 0.6f, cy - r * 0.35f, r * 0.7f, leaves);
    s.FillCircle(x + r * 0.6f, cy - r * 0.3f, r * 0.72f, leaves);
    s.FillCircle(x + r * 0.1f, cy + r * 0.45f, r * 0.65f, leaves);
  }
}

void Pines(SkyStrip& s, Dice& dice, const SkyScenery::Look& look, float unit, const Waves& bank) {
  const float W = static_cast<float>(s.Width()), H = static_cast<float>(s.Height());
  const Color snow = Mix(look.color, look.accent, 0.8f);
  for (float x = dice.Range(0, 10) * unit; x < W; x += dice.Range(9, 34) * unit) {
    const float g = Bank(bank, x, W, H) - 2 * unit;
    const float h = std::max(2.0f, std::min(H - g - 1, H * dice.Range(0.3f, 0.75f)));
    const float half = h * dice.Range(0.2f, 0.26f);
    s.FillRect(x - 1.5f * unit, g, x + 1.5f * unit, g + h * 0.3f, Shade(look.color, 0.75f));
    for (int tier = 0; tier < 3; ++tier) {
      const float t = static_cast<float>(tier);
      const float y0 = g + h * (0.12f + 0.26f * t), apex = y0 + h * (0.5f - 0.06f * t);
      const float hw = half * (1 - 0.24f * t);
      s.FillTriangle({x - hw, y0}, {x + hw, y0}, {x, std::min(apex, g + h)}, look.color);
      // Snow resting on the tier's tip.
      const float tip = std::min(apex, g + h), drop = (tip - y0) * 0.3f;
      s.FillTriangle({x - hw * 0.3f, tip - drop}, {x + hw * 0.3f, tip - drop}, {x, tip}, snow);
    }
  }
}

void Cacti(SkyStrip& s, Dice& dice, const SkyScenery::Look& look, float unit, const Waves& bank) {
  const float W = static_cast<float>(s.Width()), H = static_cast<float>(s.Height());
  for (float x = dice.Range(0, 40) * unit; x < W; x += dice.Range(30, 120) * unit) {
    const float g = Bank(bank, x, W, H) - 2 * unit;
    if (dice.Next() < 0.35f) {  // a boulder half sunk in the sand
      const float r = dice.Range(5, 12) * unit;
      s.FillCircle(x, g, r, Shade(look.color, 0.92f));
      s.FillCircle(x + r * 0.9f, g - r * 0.3f, r * 0.7f, Shade(look.color, 0.92f));
      continue;
    }
    const float r = dice.Range(3.5f, 5.5f) * unit;  // half the trunk's width
    const float h = std::max(r, std::min(H - g - r - 1, dice.Range(26, 62) * unit));
    s.FillRect(x - r, g, x + r, g + h, look.color);
    s.FillCircle(x, g + h, r, look.color);
    const int arms = static_cast<int>(dice.Range(0, 2.99f));
    for (int a = 0; a < arms; ++a) {
      const float side = (a == 0) == (dice.Next() < 0.5f) ? 1.0f : -1.0f;
      const float ay = g + h * dice.Range(0.3f, 0.6f), reach = dice.Range(2.2f, 3.2f) * r;
      const float ar = r * 0.75f, up = std::min(g + h - ay, h * dice.Range(0.25f, 0.45f));
      const float ax = x + side * reach;
      s.FillRect(std::min(x, ax), ay - ar, std::max(x, ax), ay + ar, look.color);
      s.FillCircle(ax, ay, ar, look.color);
      s.FillRect(ax - ar, ay, ax + ar, ay + up, look.color);
      s.FillCircle(ax, ay + up, ar, look.color);
    }
  }
}

void Rooftops(SkyStrip& s, Dice& dice, const SkyScenery::Look& look, float unit, const Waves& bank) {
  const float W = static_cast<float>(s.Width()), H = static_cast<float>(s.Height());
  float x = 0;
  while (x < W) {
    const float w = dice.Range(28, 58) * unit;
    const float g = Bank(bank, x + w / 2, W, H) * 0.6f;
    const float wall = H * dice.Range(0.16f, 0.34f);
    s.FillRect(x, 0, x + w, g + wall, look.color);
    const float roof = std::max(0.0f, std::min(H - g - wall - 1, H * dice.Range(0.08f, 0.2f)));
    if (dice.Next() < 0.75f) {  // a gable, often with a chimney
      s.FillTriangle({x - 2 * unit, g + wall - 1}, {x + w + 2 * unit, g + wall - 1},
                     {x + w / 2, g + wall + roof}, look.color);
      if (dice.Next() < 0.6f) {
        const float cx = x + w * dice.Range(0.2f, 0.35f);
        s.FillRect(cx, g + wall, cx + 4 * unit, g + wall + roof * 0.9f, look.color);
      }
    }
    for (float wx = x + 6 * unit; wx + 6 * unit < x + w - 4 * unit; wx += 14 * unit)
      if (dice.Next() < 0.4f)
        s.FillRect(wx, g + wall * 0.35f, wx + 6 * unit, g + wall * 0.35f + std::min(7 * unit, wall * 0.4f),
                   look.accent);
    x += w + (dice.Next() < 0.5f ? dice.Range(4, 24) * unit : 0);
    if (dice.Next() < 0.35f && x < W) {  // a garden tree between houses
      const float r = dice.Range(8, 13) * unit;
      s.FillRect(x - 1.5f * unit, 0, x + 1.5f * unit, g + wall * 0.6f, look.color);
      s.FillCircle(x, g + wall * 0.6f + r * 0.6f, r, look.color);
      x += r;
    }
  }
}

}  // namespace

int SkyScenery::PeriodFor(int screenWidth, int screenHeight) {
  // Wide enough that the same mountain does not come round too soon, never narrower than the
  // screen (the strip is drawn at most twice side by side).
  const int wanted = std::max(screenWidth, static_cast<int>(static_cast<float>(screenHeight) * 2.6f));
  return (wanted + 63) / 64 * 64;
}

SkyStrip SkyScenery::Paint(const Look& look, int width, int height, float unit, int threads) {
  SkyStrip s(width, height, true, false);
  const int parts = PartsOf(s.Width());
  SkyWorkers::Run(
      parts,
      [&](int k) {
        SkyStrip part = s.Part(k * kPartColumns, (k + 1) * kPartColumns);
        part.Clear();
        PaintColumns(look, part, unit);
      },
      threads);
  return s;
}

int SkyScenery::PartsOf(int width) { return std::max(1, (width + kPartColumns - 1) / kPartColumns); }

void SkyScenery::PaintColumns(const Look& look, SkyStrip& s, float unit) {
  const int width = s.Width(), height = s.Height();
  const std::uint32_t salt =
      static_cast<std::uint32_t>(look.kind) * 101u + static_cast<std::uint32_t>(look.style) * 7u;
  Dice dice(static_cast<std::uint32_t>(look.seed) * 131u + salt);
  unit = std::max(0.05f, unit);
  if (look.kind == SkyLayerKind::Far) {
    switch (look.style) {
      case SkyStyle::Desert:
        Mesas(s, dice, look, unit);
        break;
      case SkyStyle::Night:
        Skyline(s, dice, look, unit);
        break;
      case SkyStyle::Snow:
        Mountains(s, dice, look, unit, 0.0f);
        break;
      default:
        Mountains(s, dice, look, unit, 0.8f);
        break;
    }
  } else if (look.kind == SkyLayerKind::Near) {
    Dice rolls(static_cast<std::uint32_t>(look.seed) + 999u);
    const Waves bank(rolls, static_cast<float>(width), 380 * unit);
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    if (look.style != SkyStyle::Night)
      Heightfield(
          s, [&](float x) { return Bank(bank, x, W, H); }, GroundColor(look), 0.05f);
    switch (look.style) {
      case SkyStyle::Desert:
        Cacti(s, dice, look, unit, bank);
        break;
      case SkyStyle::Night:
        Rooftops(s, dice, look, unit, bank);
        break;
      case SkyStyle::Snow:
        Pines(s, dice, look, unit, bank);
        break;
      default:
        Trees(s, dice, look, unit, bank);
        break;
    }
  } else {
    Hills(s, dice, look, unit);
  }
  // The bottom rows solid, so the strip meets the fill below it without a seam.
  const Color ground = GroundColor(look);
  for (int x = s.FirstColumn(); x < s.EndColumn(); ++x) s.Blend(x, 0, ground, 1);
}

Color SkyScenery::GroundColor(const Look& look) {
  // A snowy bank is white, with the pines dark on it.
  if (look.kind == SkyLayerKind::Near && look.style == SkyStyle::Snow)
    return Mix(look.color, look.accent, 0.75f);
  return look.color;
}

SkyStrip SkyScenery::Cloud(int shape, int width, int height, int seed) {
  SkyStrip s(width, height, false);
  const float W = static_cast<float>(width), H = static_cast<float>(height);
  Dice dice(static_cast<std::uint32_t>(seed) * 313u + static_cast<std::uint32_t>(shape) * 29u + 5u);
  struct Puff {
    float x, y, r;
  };
  std::vector<Puff> puffs;
  const int n = 3 + std::clamp(shape, 0, 2);
  const float base = H * 0.3f;  // the flat underside
  for (int i = 0; i < n; ++i) {
    const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
    const float hump = std::sin(t * kPi);  // the middle puffs biggest
    const float r = std::min(H * (0.2f + 0.24f * hump) * dice.Range(0.85f, 1.15f), W * 0.3f);
    puffs.push_back(
        {W * (0.12f + 0.76f * t) + dice.Range(-0.04f, 0.04f) * W, base + r * dice.Range(0.2f, 0.6f), r});
  }
  for (int y = 0; y < height; ++y) {
    const float py = static_cast<float>(y) + 0.5f;
    // Lit from above: white at the top, a cool grey under the belly.
    const float lift = Clamp01((py - base * 0.6f) / (H * 0.65f));
    const Color c = Mix({0.8f, 0.84f, 0.9f, 1}, {1, 1, 1, 1}, lift);
    const float underside = Clamp01((py - base * 0.55f) / (base * 0.5f));
    for (int x = 0; x < width; ++x) {
      const float px = static_cast<float>(x) + 0.5f;
      float cover = 0;
      for (const Puff& p : puffs) {
        const float d = std::sqrt((px - p.x) * (px - p.x) + (py - p.y) * (py - p.y));
        // A feathered edge a quarter of the puff wide.
        cover = std::max(cover, Clamp01((p.r - d) / (p.r * 0.25f)));
      }
      cover *= underside;
      if (cover > 0) s.Blend(x, y, c, cover * cover * (3 - 2 * cover));
    }
  }
  return s;
}

SkyStrip SkyScenery::Sky(const Color& top, const Color& bottom, int stars, bool moon, int seed, int width,
                         int height, int threads) {
  SkyStrip s(width, height, false, false);
  SkyWorkers::Run(
      PartsOf(s.Width()),
      [&](int k) {
        SkyStrip part = s.Part(k * kPartColumns, (k + 1) * kPartColumns);
        part.Clear();
        SkyColumns(part, top, bottom, stars, moon, seed);
      },
      threads);
  return s;
}

void SkyScenery::SkyColumns(SkyStrip& s, const Color& top, const Color& bottom, int stars, bool moon,
                            int seed) {
  const int width = s.Width(), height = s.Height();
  const float W = static_cast<float>(width), H = static_cast<float>(height);
  for (int y = 0; y < height; ++y) {
    const float t = height > 1 ? static_cast<float>(y) / static_cast<float>(height - 1) : 0;
    const Color c = Mix(bottom, top, t);
    for (int x = s.FirstColumn(); x < s.EndColumn(); ++x) s.Blend(x, y, {c.r, c.g, c.b, 1}, 1);
  }
  Dice dice(static_cast<std::uint32_t>(seed) * 17u + 3u);
  const float unit = H / 720.0f;
  for (int i = 0; i < stars; ++i) {
    const float x = dice.Range(0, W), y = H * (1 - 0.7f * dice.Next() * dice.Next() - 0.02f);
    const float bright = dice.Range(0.35f, 1.0f) * Clamp01((y / H - 0.35f) / 0.3f);
    const float r = (dice.Next() < 0.12f ? 1.3f : 0.7f) * std::max(0.6f, unit);
    s.FillCircle(x, y, r, {1, 1, 0.92f, bright});
  }
  if (moon) {
    const float r = H * 0.045f, cx = W * 0.8f, cy = H * 0.82f;
    // A glow fading outward, in many faint steps so it shows no rings.
    for (int k = 16; k >= 1; --k)
      s.FillCircle(cx, cy, r * (1 + 0.14f * static_cast<float>(k)), {1, 1, 0.9f, 0.018f});
    s.FillCircle(cx, cy, r, {0.98f, 0.96f, 0.86f, 1});
    s.FillCircle(cx - r * 0.3f, cy + r * 0.25f, r * 0.22f, {0.86f, 0.85f, 0.78f, 1});
    s.FillCircle(cx + r * 0.35f, cy - r * 0.2f, r * 0.15f, {0.88f, 0.87f, 0.8f, 1});
    s.FillCircle(cx + r * 0.05f, cy - r * 0.5f, r * 0.1f, {0.88f, 0.87f, 0.8f, 1});
  }
}

}  // namespace fl
