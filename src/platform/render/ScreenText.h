#pragma once
// A text drawn in screen space after the world, in the colour of its material. It hangs from
// an anchor point in the screen's unit square, moved by a pixel offset; `pivot` says which point
// of the text's own box sits there ((0, 1) its upper-left corner, (0.5, 0.5) its centre). Lines
// are separated by "\n". A text that scales with its canvas (the head-up display's) grows and
// shrinks with the nearest UI canvas above it, as that canvas's buttons do: its font size and
// offset are then in the canvas's reference pixels. A text may sit on a plate: a picture
// stretched under the text with `backgroundPadding` (font pixels) around it, its ends kept
// square (a half-height cap of the picture at each side), so a rounded plate stays round at any
// length; it fades with the text and goes with an empty text.

#include <string>

#include "platform/core/ClassBuilder.h"
#include "platform/core/Component.h"
#include "platform/core/Rect.h"
#include "platform/render/TextAlignment.h"
#include "platform/render/Texture.h"

namespace fl {

class ScreenText final : public Component {
  FL_COMPONENT(ScreenText)

 public:
  static void Describe(ClassBuilder<ScreenText>& c);

  std::string text;
  int fontSize = 24;  // pixels
  bool bold = false;
  Color color{1, 1, 1, 1};        // the material's colour
  Color shadowColor{0, 0, 0, 0};  // a copy of the text a little down and right; alpha 0: none
  Vector2 anchor{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 pixelOffset;  // pixels, y upward
  TextAlignment alignment = TextAlignment::Center;
  float depth = 0;  // higher draws over lower
  bool scaleWithCanvas = false;
  TexturePtr background;  // none: no plate
  Color backgroundColor{1, 1, 1, 1};
  Vector2 backgroundPadding{12, 6};

  // Screen pixels per font pixel here: the canvas's scale when the text follows it, else 1.
  float Scale(int screenWidth, int screenHeight) const;
  int ScaledFontSize(int screenWidth, int screenHeight) const;
  // Where a text block of that size in screen pixels lies, from the screen's lower-left corner.
  Rect Place(float blockWidth, float blockHeight, int screenWidth, int screenHeight) const;

  const std::string& Text() const { return text; }
  void SetText(std::string t) { text = std::move(t); }
  Color GetColor() const { return color; }
  void SetColor(const Color& c) { color = c; }

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace fl
