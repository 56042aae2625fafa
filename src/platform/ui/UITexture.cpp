/*
 * Registers the texture widget's fields and runs a press: count it, tell the signal module if
 * there is one, then fire the bindings in order.
 */
#include "platform/ui/UITexture.h"

#include "platform/core/Runtime.h"
#include "platform/ui/WidgetPressSignal.h"

namespace fl {

void UITexture::Describe(ClassBuilder<UITexture>& c) {
  DescribeWidget(c);
  c.Field("texture", &UITexture::texture)
      .Field("tint", &UITexture::tint)
      .Field("onPress", &UITexture::onPress)
      .Field("raycastTarget", &UITexture::raycastTarget);
  c.Method("Press", &UITexture::Press);
}

void UITexture::Press() {
  ++pressCount_;
  // The bindings may destroy or deactivate this widget; copy them first.
  std::vector<PressBinding> bindings = onPress;
  // Fetched before any binding runs, so the loop needs nothing from this widget, which may be gone
  // by then.
  Runtime& rt = Rt();
  if (const auto* signal = rt.Module<WidgetPressSignal>()) signal->Pressed();
  for (const PressBinding& b : bindings) b.Fire(rt);
}

}  // namespace fl
