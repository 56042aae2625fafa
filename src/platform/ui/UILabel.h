#pragma once
// The UI toolkit's text label: a text set at run time, drawn inside the widget's box.

#include <string>

#include "platform/render/TextAlignment.h"
#include "platform/ui/UIWidget.h"

namespace fl {

class UILabel final : public UIWidget {
  FL_COMPONENT(UILabel)

 public:
  static void Describe(ClassBuilder<UILabel>& c);

  std::string text;
  int fontSize = 32;         // reference pixels
  int portraitFontSize = 0;  // at the widget's portrait place; 0 keeps fontSize
  bool bold = false;
  Color color{1, 1, 1, 1};
  Color shadowColor{0, 0, 0, 0};  // a copy of the text a little down and right; alpha 0: none
  TextAlignment alignment = TextAlignment::Center;

  const std::string& Text() const { return text; }
  void SetText(std::string t) { text = std::move(t); }
  // The font's size in screen pixels now.
  int ScreenFontSize() const;
};

}  // namespace fl
