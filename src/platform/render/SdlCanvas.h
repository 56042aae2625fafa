#pragma once
// The flat drawing surface on the game's renderer: overlays draw through it, and the display
// uses its text blocks for screen texts and labels. Window pixels, origin at the top-left.

#include <string>

#include "platform/render/Canvas.h"
#include "platform/render/TextAlignment.h"

struct SDL_Renderer;

namespace fl {

class TextCache;

class SdlCanvas final : public Canvas {
 public:
  SdlCanvas(SDL_Renderer* renderer, TextCache& text, int width, int height)
      : renderer_(renderer), text_(text), width_(width), height_(height) {}

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void FillRect(const PixelRect& r, const Color& c) override;
  void DrawRect(const PixelRect& r, const Color& c, float thickness = 1) override;
  void DrawText(float x, float y, const std::string& text, float sizePx, const Color& c) override;
  void DrawTextCentered(const PixelRect& r, const std::string& text, float sizePx, const Color& c) override;
  float MeasureText(const std::string& text, float sizePx) override;

  // The size of a block of lines ("\n" separated).
  void MeasureBlock(const std::string& text, int sizePx, bool bold, float& width, float& height);
  // Draws a block of lines with its box's top-left corner at (x, y), each line placed in the
  // box by the alignment.
  void DrawBlock(float x, float y, const std::string& text, int sizePx, bool bold, TextAlignment alignment,
                 const Color& c);
  // The same with a shadow under it, offset down and right by a sixteenth of the size (at least
  // a pixel), its alpha scaled by the text's; none when the shadow's alpha is 0.
  void DrawBlockWithShadow(float x, float y, const std::string& text, int sizePx, bool bold,
                           TextAlignment alignment, const Color& c, const Color& shadow);

 private:
  SDL_Renderer* renderer_;
  TextCache& text_;
  int width_, height_;
};

}  // namespace fl
