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
  int fontSize = 32;  // reference pixels
  bool bold = false;
  Color color{1, 1, 1, 1};
  TextAlignment alignment = TextAlignment::Center;

  const std::string& Text() const { return text; }
  void SetText(std::string t) { text = std::move(t); }
};

}  // namespace fl
