/*
 * Registers the label's own fields after the shared widget ones, and makes SetText available to
 * calls by name.
 */
#include "platform/ui/UILabel.h"

namespace fl {

void UILabel::Describe(ClassBuilder<UILabel>& c) {
  DescribeWidget(c);
  c.Field("text", &UILabel::text)
      .Field("fontSize", &UILabel::fontSize)
      .Field("bold", &UILabel::bold)
      .Field("color", &UILabel::color)
      .Field("alignment", &UILabel::alignment)
      .Method("SetText", &UILabel::SetText);
}

}  // namespace fl
