/*
 * Binds the text's data names to its members and keeps it joined to the Display while enabled.
 */
#include "platform/render/ScreenText.h"

#include "platform/core/Runtime.h"
#include "platform/render/Display.h"

namespace fl {

void ScreenText::Describe(ClassBuilder<ScreenText>& c) {
  c.Field("text", &ScreenText::text)
      .Field("fontSize", &ScreenText::fontSize)
      .Field("bold", &ScreenText::bold)
      .Field("color", &ScreenText::color)
      .Field("anchor", &ScreenText::anchor)
      .Field("pivot", &ScreenText::pivot)
      .Field("pixelOffset", &ScreenText::pixelOffset)
      .Field("alignment", &ScreenText::alignment)
      .Field("depth", &ScreenText::depth)
      .Method("SetText", &ScreenText::SetText);
}

// Without a Display module, as in a headless run, this does nothing and the text still holds its
// fields.
void ScreenText::OnEnable() {
  if (Display* d = Rt().Module<Display>()) d->Join(*this);
}

void ScreenText::OnDisable() {
  if (Display* d = Rt().Module<Display>()) d->Leave(*this);
}

}  // namespace fl
