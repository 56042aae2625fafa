/*
 * Paints the sky as a full-screen gradient texture with the hill layers over it, farthest first,
 * or clears to the background colour when there is no sky. Each layer is a band texture wider than
 * the screen, slid sideways as the camera moves, with a solid fill beneath it. Both kinds of
 * texture are kept between frames and rebuilt when the values they were made from change. They
 * belong to the painter, so it must be destroyed before the renderer.
 */
#include "platform/render/SkyPainter.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace fl {

namespace {
Uint8 Byte(float v) { return static_cast<Uint8>(Clamp01(v) * 255.0f + 0.5f); }
Uint32 Argb(const Color& c, Uint8 alpha) {
  return (static_cast<Uint32>(alpha) << 24) | (static_cast<Uint32>(Byte(c.r)) << 16) |
         (static_cast<Uint32>(Byte(c.g)) << 8) | Byte(c.b);
}
}  // namespace

SkyPainter::~SkyPainter() {
  if (gradient_) SDL_DestroyTexture(gradient_);
  for (Band& b : bands_)
    if (b.texture) SDL_DestroyTexture(b.texture);
}

void SkyPainter::Paint(const SkyBackdrop* sky, const Color& background, const CameraProjection& view) {
  if (!sky) {
    SDL_SetRenderDrawColor(renderer_, Byte(background.r), Byte(background.g), Byte(background.b), 255);
    SDL_RenderClear(renderer_);
    return;
  }
  PaintGradient(*sky, view.width, view.height);
  // Pixels per world unit on the plane of play, so a layer scrolls at a known fraction of the
  // ground's speed.
  const float ppu = view.focalPixels / std::max(1.0f, std::fabs(view.eye.z));
  for (int i = 0; i < sky->LayerCount(); ++i)
    PaintLayer(*sky, i, sky->Layer(i, view.height, view.eye, ppu), view.width, view.height);
}

void SkyPainter::PaintGradient(const SkyBackdrop& sky, int width, int height) {
  if (!gradient_ || gradientWidth_ != width || gradientHeight_ != height || !(gradientTop_ == sky.topColor) ||
      !(gradientBottom_ == sky.bottomColor)) {
    if (gradient_) SDL_DestroyTexture(gradient_);
    gradient_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    // The null pointer left here makes the next call try again, whatever size and colours were
    // stored.
    if (!gradient_) return;
    std::vector<Uint32> px(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
      // Runs from 0 in the top row to 1 in the last; a single row would otherwise divide by zero.
      float t = height > 1 ? static_cast<float>(y) / static_cast<float>(height - 1) : 0;
      Uint32 c = Argb(Color::Lerp(sky.topColor, sky.bottomColor, t), 255);
      std::fill(px.begin() + static_cast<std::ptrdiff_t>(y) * width,
                px.begin() + static_cast<std::ptrdiff_t>(y + 1) * width, c);
    }
    SDL_UpdateTexture(gradient_, nullptr, px.data(), width * 4);
    // The gradient is opaque and covers the whole screen, so it replaces the previous frame
    // without a clear.
    SDL_SetTextureBlendMode(gradient_, SDL_BLENDMODE_NONE);
    gradientWidth_ = width;
    gradientHeight_ = height;
    gradientTop_ = sky.topColor;
    gradientBottom_ = sky.bottomColor;
  }
  SDL_RenderCopy(renderer_, gradient_, nullptr, nullptr);
}

void SkyPainter::PaintLayer(const SkyBackdrop& sky, int index, const SkyBackdrop::HillLayer& layer, int width,
                            int height) {
  // The index stays in range because LayerCount is clamped to kMaxHillLayers, the size of this
  // array.
  Band& b = bands_[index];
  // The layer's base is left out of the test on purpose: moving up or down only changes where the
  // band is copied. Scrolling further than the margin would uncover one edge of the screen. On a
  // screen 1000 wide the margin is 500 and the band 2000, so it lasts for 500 pixels either way.
  const bool stale = !b.texture || b.seed != sky.seed || b.screenWidth != width || b.screenHeight != height ||
                     b.amplitude != layer.amplitude || b.wavelength != layer.wavelength ||
                     !(b.color == layer.color) ||
                     std::fabs(layer.shift - b.shift0) > static_cast<float>(b.margin);
  if (stale) {
    if (b.texture) SDL_DestroyTexture(b.texture);
    // Clears the destroyed pointer too, so a failed creation below leaves an empty band that is
    // stale again next time.
    b = {};
    b.margin = width / 2;
    b.width = width + 2 * b.margin;
    // The extra row leaves room for the soft edge, and one row is the least a texture can have. An
    // amplitude of 120.4 gives 122 rows.
    b.height = std::max(1, static_cast<int>(std::ceil(layer.amplitude)) + 1);
    b.texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, b.width, b.height);
    if (!b.texture) return;
    b.shift0 = layer.shift;
    b.seed = sky.seed;
    b.screenWidth = width;
    b.screenHeight = height;
    b.amplitude = layer.amplitude;
    b.wavelength = layer.wavelength;
    b.color = layer.color;
    std::vector<Uint32> px(static_cast<std::size_t>(b.width) * b.height);
    for (int x = 0; x < b.width; ++x) {
      // Column 0 of the band lies one margin to the left of the screen, so the profile is sampled
      // from -margin on.
      float top = sky.HillTop(layer, index, static_cast<float>(x - b.margin));
      for (int y = 0; y < b.height; ++y) {
        // Coverage of the pixel below the silhouette gives the hills a soft edge.
        float above = static_cast<float>(b.height - 1 - y);
        // For a hill 10.3 pixels high, rows 0 to 9 above the base are solid, row 10 gets 0.3 and
        // row 11 nothing.
        float cover = Clamp01(top - above);
        px[static_cast<std::size_t>(y) * b.width + x] = Argb(layer.color, Byte(cover));
      }
    }
    SDL_UpdateTexture(b.texture, nullptr, px.data(), b.width * 4);
    SDL_SetTextureBlendMode(b.texture, SDL_BLENDMODE_BLEND);
  }
  const float h = static_cast<float>(height);
  const float bandTop = h - (layer.base + static_cast<float>(b.height));
  // The band slides left as the shift grows: a margin of 500 and 30 pixels scrolled since it was
  // made put it at -530.
  SDL_FRect dst{-static_cast<float>(b.margin) - (layer.shift - b.shift0), bandTop,
                static_cast<float>(b.width), static_cast<float>(b.height)};
  SDL_RenderCopyF(renderer_, b.texture, nullptr, &dst);
  // Below the band the layer is solid down to the bottom of the screen.
  float solidTop = std::max(0.0f, bandTop + static_cast<float>(b.height));
  // With a base of 450 on a screen 1000 high the fill starts at 550. A base at or below the
  // screen's bottom edge needs no fill.
  if (solidTop < h) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Byte(layer.color.r), Byte(layer.color.g), Byte(layer.color.b), 255);
    SDL_FRect fill{0, solidTop, static_cast<float>(width), h - solidTop};
    SDL_RenderFillRectF(renderer_, &fill);
  }
}

}  // namespace fl
