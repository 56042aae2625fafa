#pragma once
// A text drawn in screen space after the world, in the colour of its material. It hangs from
// an anchor point in the screen's unit square, moved by a pixel offset; `pivot` says which point
// of the text's own box sits there ((0, 1) its upper-left corner, (0.5, 0.5) its centre). Lines
// are separated by "\n".

#include <string>

#include "platform/core/ClassBuilder.h"
#include "platform/core/Component.h"
#include "platform/render/TextAlignment.h"

namespace fl {

class ScreenText final : public Component {
  FL_COMPONENT(ScreenText)

 public:
  static void Describe(ClassBuilder<ScreenText>& c);

  std::string text;
  int fontSize = 24;  // pixels
  bool bold = false;
  Color color{1, 1, 1, 1};  // the material's colour
  Vector2 anchor{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 pixelOffset;  // pixels, y upward
  TextAlignment alignment = TextAlignment::Center;
  float depth = 0;  // higher draws over lower

  const std::string& Text() const { return text; }
  void SetText(std::string t) { text = std::move(t); }
  Color GetColor() const { return color; }
  void SetColor(const Color& c) { color = c; }

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace fl
