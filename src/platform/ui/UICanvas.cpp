#include "platform/ui/UICanvas.h"

namespace fl {

void UICanvas::Describe(ClassBuilder<UICanvas>& c) {
  c.Field("referenceResolution", &UICanvas::referenceResolution)
      .Field("matchWidthOrHeight", &UICanvas::matchWidthOrHeight);
}

float UICanvas::ScaleFor(int screenWidth, int screenHeight) const {
  float rw = referenceResolution.x > 0 ? referenceResolution.x : 1;
  float rh = referenceResolution.y > 0 ? referenceResolution.y : 1;
  float sw = static_cast<float>(screenWidth) / rw;
  float sh = static_cast<float>(screenHeight) / rh;
  if (sw <= 0 || sh <= 0) return 1;
  // Blending in log space keeps a 0.5 match fair to both sides of a stretched screen.
  float m = Clamp01(matchWidthOrHeight);
  return std::exp(std::log(sw) * (1 - m) + std::log(sh) * m);
}

}  // namespace fl
