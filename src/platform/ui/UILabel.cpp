/*
 * Registers the label's fields and derives its font size from the layout and scale that UIWidget
 * finds for the widget.
 */
#include "platform/ui/UILabel.h"

#include <algorithm>
#include <cmath>

namespace fl {

void UILabel::Describe(ClassBuilder<UILabel>& c) {
  DescribeWidget(c);
  c.Field("text", &UILabel::text)
      .Field("fontSize", &UILabel::fontSize)
      .Field("portraitFontSize", &UILabel::portraitFontSize)
      .Field("bold", &UILabel::bold)
      .Field("color", &UILabel::color)
      .Field("shadowColor", &UILabel::shadowColor)
      .Field("alignment", &UILabel::alignment)
      .Method("SetText", &UILabel::SetText);
}

int UILabel::ScreenFontSize() const {
  const int size = portraitFontSize > 0 && InPortrait() ? portraitFontSize : fontSize;
  // Never below 1: size 32 at scale 0.01 is 0.32, which would round to 0.
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * Scale())));
}

}  // namespace fl
