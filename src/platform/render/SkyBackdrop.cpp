/*
 * Works out the shape, colour, height and scroll of each hill layer from the scene's settings and
 * the camera, without drawing anything. Layer gives the placement in pixels, and HillTop combines
 * it with HillProfile for the outline at a column. While enabled, the component is joined to the
 * Display, if the runtime has one.
 */
#include "platform/render/SkyBackdrop.h"

#include <algorithm>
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
      .Field("parallax", &SkyBackdrop::parallax);
}

namespace {
// A small integer hash, so the same seed gives the same hills on every machine.
float Hash01(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  // Keeps 24 bits, which a float holds exactly, so the result stays below 1.
  return static_cast<float>(x & 0xffffff) / static_cast<float>(0x1000000);
}
}  // namespace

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

SkyBackdrop::HillLayer SkyBackdrop::Layer(int layer, int screenHeight, const Vector3& eye,
                                          float pixelsPerUnit) const {
  const float h = static_cast<float>(screenHeight);
  const int n = std::max(1, LayerCount());
  const float t = static_cast<float>(layer + 1) / static_cast<float>(n);  // 1 for the nearest
  HillLayer l;
  // Farther layers fade into the haze at the horizon.
  l.color = Color::Lerp(bottomColor, hillColor, 0.3f + 0.7f * t);
  l.color.a = 1;
  // Nearer layers scroll faster: a parallax of 0.08 gives 0.08, 0.16 and 0.24 for three layers.
  // The clamp stops a layer from outrunning the world.
  float factor = Clamp01(parallax * static_cast<float>(layer + 1));
  l.shift = eye.x * pixelsPerUnit * factor;
  l.base = h * (horizon - 0.1f * static_cast<float>(layer)) - eye.y * pixelsPerUnit * factor * 0.5f;
  l.amplitude = h * hillHeight * (0.55f + 0.45f * t);
  // HillTop divides by this, so it must not reach zero.
  l.wavelength = std::max(1.0f, h * (0.35f + 0.25f * static_cast<float>(layer)));
  return l;
}

void SkyBackdrop::OnEnable() {
  if (Display* d = Rt().Module<Display>()) d->Join(*this);
}

void SkyBackdrop::OnDisable() {
  if (Display* d = Rt().Module<Display>()) d->Leave(*this);
}

}  // namespace fl
