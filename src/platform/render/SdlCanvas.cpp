/*
 * Draws rectangles and multi-line text through SDL, with text sizes and line textures coming from
 * the shared TextCache. The public text calls round their size to whole pixels and end in
 * MeasureBlock or DrawBlock, which split the text the same way, so a measured block matches the
 * drawn one. Colours are clamped to 0 to 1 and turned into bytes just before they reach SDL.
 */
#include "platform/render/SdlCanvas.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/TextCache.h"

namespace fl {

namespace {
// Adding 0.5 rounds instead of cutting off: 0.5 becomes 127.5 + 0.5 = 128, and 1 becomes 255.
Uint8 Byte(float v) { return static_cast<Uint8>(Clamp01(v) * 255.0f + 0.5f); }

// Always returns at least one line: an empty text gives one empty line and "a\n" gives "a" and an
// empty one, so both count in the height. A carriage return before the break is dropped.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    std::size_t nl = text.find('\n', start);
    std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

int SizeOf(float px) { return static_cast<int>(std::lround(px)); }
}  // namespace

void SdlCanvas::FillRect(const PixelRect& r, const Color& c) {
  // The blend mode stays set on the renderer, so each fill chooses its own; an opaque colour
  // simply overwrites.
  SDL_SetRenderDrawBlendMode(renderer_, c.a < 1 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
  SDL_FRect f{r.x, r.y, r.w, r.h};
  SDL_RenderFillRectF(renderer_, &f);
}

void SdlCanvas::DrawRect(const PixelRect& r, const Color& c, float thickness) {
  float t = std::max(1.0f, thickness);
  FillRect({r.x, r.y, r.w, t}, c);
  FillRect({r.x, r.y + r.h - t, r.w, t}, c);
  // The side bars start below the top bar and stop above the bottom one, so a translucent frame
  // does not blend twice at its corners.
  FillRect({r.x, r.y + t, t, r.h - 2 * t}, c);
  FillRect({r.x + r.w - t, r.y + t, t, r.h - 2 * t}, c);
}

void SdlCanvas::MeasureBlock(const std::string& text, int sizePx, bool bold, float& width, float& height) {
  auto lines = SplitLines(text);
  width = 0;
  for (const auto& l : lines) width = std::max(width, static_cast<float>(text_.Measure(l, sizePx, bold)));
  height = static_cast<float>(text_.LineHeight(sizePx, bold) * static_cast<int>(lines.size()));
}

void SdlCanvas::DrawBlock(float x, float y, const std::string& text, int sizePx, bool bold,
                          TextAlignment alignment, const Color& c) {
  if (text.empty() || c.a <= 0) return;
  auto lines = SplitLines(text);
  float boxWidth = 0;
  std::vector<const TextCache::Line*> rendered;
  // All lines are fetched before any is drawn because alignment needs the widest one. The pointers
  // kept here must stay valid while later lines are fetched.
  for (const auto& l : lines) {
    const TextCache::Line* line = text_.Get(l, sizePx, bold);
    rendered.push_back(line);
    if (line) boxWidth = std::max(boxWidth, static_cast<float>(line->width));
  }
  const float skip = static_cast<float>(text_.LineHeight(sizePx, bold));
  for (std::size_t i = 0; i < rendered.size(); ++i) {
    const TextCache::Line* line = rendered[i];
    // A line without a texture is skipped but keeps its row, since the row comes from the index i.
    if (!line || !line->texture) continue;
    float lx = x;
    if (alignment == TextAlignment::Center)
      lx += (boxWidth - line->width) * 0.5f;
    else if (alignment == TextAlignment::Right)
      lx += boxWidth - line->width;
    // Colour and alpha stay on a texture until changed, so both are set before every copy.
    SDL_SetTextureColorMod(line->texture, Byte(c.r), Byte(c.g), Byte(c.b));
    SDL_SetTextureAlphaMod(line->texture, Byte(c.a));
    // Whole pixels keep the glyphs sharp.
    SDL_Rect dst{static_cast<int>(std::lround(lx)),
                 static_cast<int>(std::lround(y + skip * static_cast<float>(i))), line->width, line->height};
    SDL_RenderCopy(renderer_, line->texture, nullptr, &dst);
  }
}

void SdlCanvas::DrawText(float x, float y, const std::string& text, float sizePx, const Color& c) {
  DrawBlock(x, y, text, SizeOf(sizePx), false, TextAlignment::Left, c);
}

void SdlCanvas::DrawTextCentered(const PixelRect& r, const std::string& text, float sizePx, const Color& c) {
  float w = 0, h = 0;
  MeasureBlock(text, SizeOf(sizePx), false, w, h);
  // Text larger than the rectangle gives a negative margin and sticks out equally on both sides.
  DrawBlock(r.x + (r.w - w) * 0.5f, r.y + (r.h - h) * 0.5f, text, SizeOf(sizePx), false,
            TextAlignment::Center, c);
}

void SdlCanvas::DrawBlockWithShadow(float x, float y, const std::string& text, int sizePx, bool bold,
                                    TextAlignment alignment, const Color& c, const Color& shadow) {
  if (shadow.a > 0 && c.a > 0) {
    // Size 24 gives 1.5, rounded to 2 pixels; small sizes still get 1.
    const float off = std::max(1.0f, std::round(static_cast<float>(sizePx) / 16.0f));
    Color s = shadow;
    // The shadow is drawn first, so the text covers it, and its alpha follows the text's so that
    // both fade together.
    s.a *= c.a;
    DrawBlock(x + off, y + off, text, sizePx, bold, alignment, s);
  }
  DrawBlock(x, y, text, sizePx, bold, alignment, c);
}

float SdlCanvas::MeasureText(const std::string& text, float sizePx) {
  float w = 0, h = 0;
  MeasureBlock(text, SizeOf(sizePx), false, w, h);
  return w;
}

}  // namespace fl
