#include "platform/render/SkyBackdrop.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/Runtime.h"
#include "platform/render/Display.h"

namespace fl {

void SkyBackdrop::Describe(ClassBuilder<SkyBackdrop>& c) {
  c.Field("topColor", &SkyBackdrop::topColor)
      .Field("bottomColor", &SkyBackdrop::bottomColor)
      .Field("hillLayers", &SkyBackdrop::hillLayers)
      .Field("seed", &SkyBackdrop::seed)
      .Field("hillColor", &SkyBackdrop::hillColor)
      .Field("horizon", &SkyBackdrop::horizon)
      .Field("hillHeight", &SkyBackdrop::hillHeight)
      .Field("parallax", &SkyBackdrop::parallax)
      .Field("style", &SkyBackdrop::style)
      .Field("farColor", &SkyBackdrop::farColor)
      .Field("midColor", &SkyBackdrop::midColor)
      .Field("nearColor", &SkyBackdrop::nearColor)
      .Field("accentColor", &SkyBackdrop::accentColor)
      .Field("clouds", &SkyBackdrop::clouds)
      .Field("cloudColor", &SkyBackdrop::cloudColor)
      .Field("cloudSpeed", &SkyBackdrop::cloudSpeed)
      .Field("stars", &SkyBackdrop::stars)
      .Field("moon", &SkyBackdrop::moon);
}

SkyStyle SkyStyleFromName(const std::string& name) {
  if (name == "meadow") return SkyStyle::Meadow;
  if (name == "desert") return SkyStyle::Desert;
  if (name == "night") return SkyStyle::Night;
  if (name == "snow") return SkyStyle::Snow;
  return SkyStyle::Hills;
}

namespace {
// A small integer hash, so the same seed gives the same scenery on every machine.
float Hash01(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return static_cast<float>(x & 0xffffff) / static_cast<float>(0x1000000);
}

Color Opaque(Color c) {
  c.a = 1;
  return c;
}
}  // namespace

SkyStyle SkyBackdrop::Style() const { return SkyStyleFromName(style); }

float SkyBackdrop::HillProfile(int layer, float u) const {
  // Three waves of seeded frequency and phase: broad hills with smaller bumps on them.
  std::uint32_t base = static_cast<std::uint32_t>(seed) * 977u + static_cast<std::uint32_t>(layer) * 131u;
  float sum = 0, weight = 0;
  for (int k = 0; k < 3; ++k) {
    // Each wave has double the frequency range and half the height of the one before: 0.8 to 2.4,
    // then 1.6 to 4.8, then 3.2 to 9.6.
    float freq = (0.8f + 1.6f * Hash01(base + 7u * k)) * static_cast<float>(1 << k);
    float phase = 2 * kPi * Hash01(base + 7u * k + 3u);
    float amp = 1.0f / static_cast<float>(1 << k);
    sum += amp * (0.5f + 0.5f * std::sin(u * freq + phase));
    weight += amp;
  }
  // Dividing by the summed weights, 1 + 0.5 + 0.25, keeps the profile between 0 and 1.
  return sum / weight;
}

int SkyBackdrop::LayerCount() const { return std::clamp(hillLayers, 0, kMaxHillLayers); }

SkyLayerKind SkyBackdrop::Kind(int layer) const {
  if (Style() == SkyStyle::Hills) return SkyLayerKind::Hills;
  if (layer <= 0) return SkyLayerKind::Far;
  return layer >= LayerCount() - 1 ? SkyLayerKind::Near : SkyLayerKind::Mid;
}

float SkyBackdrop::LayerParallax(int layer) const {
  return Clamp01(parallax * static_cast<float>(layer + 1));
}

SkyBackdrop::HillLayer SkyBackdrop::Layer(int layer, int screenHeight, const Vector3& eye,
                                          float pixelsPerUnit) const {
  const float h = static_cast<float>(screenHeight);
  const int n = std::max(1, LayerCount());
  const float t = static_cast<float>(layer + 1) / static_cast<float>(n);  // 1 for the nearest
  HillLayer l;
  l.kind = Kind(layer);
  // Farther layers fade into the haze at the horizon.
  l.color = Opaque(Color::Lerp(bottomColor, hillColor, 0.3f + 0.7f * t));
  const float factor = LayerParallax(layer);
  l.shift = eye.x * pixelsPerUnit * factor;
  l.base = h * (horizon - 0.1f * static_cast<float>(layer)) - eye.y * pixelsPerUnit * factor * 0.5f;
  l.amplitude = h * hillHeight * (0.55f + 0.45f * t);
  l.wavelength = std::max(1.0f, h * (0.35f + 0.25f * static_cast<float>(layer)));
  const SkyStyle s = Style();
  if (s == SkyStyle::Hills) return l;

  // A style's rows: mountains tall enough to rise over the hills, the near row a little lower
  // than the hills' formula so the trees or roofs stand on a low bank of their own.
  const Color& own = l.kind == SkyLayerKind::Far   ? farColor
                     : l.kind == SkyLayerKind::Mid ? midColor
                                                   : nearColor;
  if (own.a > 0) l.color = Opaque(own);
  // The rows stand closer together than the soft hills, the nearest just above the course's
  // ground line, where the course does not hide it.
  l.base = h * (horizon - 0.06f * static_cast<float>(layer)) - eye.y * pixelsPerUnit * factor * 0.5f;
  if (l.kind == SkyLayerKind::Far) l.amplitude = h * hillHeight * 1.2f;
  if (l.kind == SkyLayerKind::Mid) l.amplitude = h * hillHeight * 0.75f;
  if (l.kind == SkyLayerKind::Near) l.amplitude = h * hillHeight * 0.8f;
  if (accentColor.a > 0) {
    l.accent = Opaque(accentColor);
  } else if (s == SkyStyle::Night) {
    l.accent = {1.0f, 0.84f, 0.45f, 1};  // lamplight in the windows
  } else if (s == SkyStyle::Desert) {
    l.accent = Opaque(Color::Lerp(l.color, {1, 0.92f, 0.8f, 1}, 0.25f));  // the rock's lighter strata
  } else {
    l.accent = {0.96f, 0.97f, 1.0f, 1};  // snow
  }
  return l;
}

int SkyBackdrop::CloudCount() const { return std::clamp(clouds, 0, kMaxClouds); }

SkyBackdrop::Cloud SkyBackdrop::CloudAt(int i, double time, int screenWidth, int screenHeight,
                                        const Vector3& eye, float pixelsPerUnit) const {
  const float h = static_cast<float>(screenHeight);
  const std::uint32_t k =
      static_cast<std::uint32_t>(seed) * 7919u + static_cast<std::uint32_t>(i) * 613u + 17u;
  // Nearness from 0 (small, low, slow, by the horizon) to 1 (big, high and faster).
  const float near = Hash01(k);
  Cloud c;
  c.shape = i % kCloudShapes;
  c.width = std::max(8, static_cast<int>(h * (0.15f + 0.17f * near + 0.08f * Hash01(k + 1u))));
  c.height = std::max(4, static_cast<int>(static_cast<float>(c.width) * (0.38f + 0.08f * Hash01(k + 2u))));
  c.y = h * (0.03f + 0.27f * (1.0f - near) * Hash01(k + 3u) + 0.05f * (1.0f - near));
  c.alpha = Clamp01(cloudColor.a * (0.7f + 0.3f * near));
  // Clouds are farther than the farthest mountains: a fraction of their parallax.
  const float factor = LayerParallax(0) * (0.15f + 0.35f * near);
  const float drift = cloudSpeed * (h / 720.0f) * (0.35f + 0.65f * near);
  const float span = static_cast<float>(screenWidth + c.width);
  const double travel = static_cast<double>(Hash01(k + 4u)) * span + time * drift -
                        static_cast<double>(eye.x) * pixelsPerUnit * factor;
  double wrapped = std::fmod(travel, static_cast<double>(span));
  if (wrapped < 0) wrapped += span;
  c.x = static_cast<float>(wrapped) - static_cast<float>(c.width);
  // Up and down with the camera as the mountains do, a little less.
  c.y += eye.y * pixelsPerUnit * factor * 0.5f;
  return c;
}

void SkyBackdrop::OnEnable() {
  if (Display* d = Rt().Module<Display>()) d->Join(*this);
}

void SkyBackdrop::OnDisable() {
  if (Display* d = Rt().Module<Display>()) d->Leave(*this);
}

}  // namespace fl
