/*
 * Turns a screen size into a scale from reference pixels to screen pixels. Both public scale
 * methods pass their reference resolution to one private overload, so matchWidthOrHeight and
 * fitInside govern the portrait layout too.
 */
#include "platform/ui/UICanvas.h"

#include <algorithm>
#include <cmath>

namespace fl {

void UICanvas::Describe(ClassBuilder<UICanvas>& c) {
  c.Field("referenceResolution", &UICanvas::referenceResolution)
      .Field("matchWidthOrHeight", &UICanvas::matchWidthOrHeight)
      .Field("fitInside", &UICanvas::fitInside)
      .Field("portraitReferenceResolution", &UICanvas::portraitReferenceResolution);
}

float UICanvas::ScaleFor(int screenWidth, int screenHeight) const {
  return ScaleFor(referenceResolution, screenWidth, screenHeight);
}

bool UICanvas::PortraitLayout(int screenWidth, int screenHeight) const {
  // A square screen keeps the normal layout.
  return portraitReferenceResolution.x > 0 && portraitReferenceResolution.y > 0 && screenWidth < screenHeight;
}

float UICanvas::PortraitScaleFor(int screenWidth, int screenHeight) const {
  return ScaleFor(portraitReferenceResolution, screenWidth, screenHeight);
}

float UICanvas::ScaleFor(Vector2 reference, int screenWidth, int screenHeight) const {
  float rw = reference.x > 0 ? reference.x : 1;
  float rh = reference.y > 0 ? reference.y : 1;
  float sw = static_cast<float>(screenWidth) / rw;
  float sh = static_cast<float>(screenHeight) / rh;
  // A screen side of zero has no finite logarithm, so the scale falls back to 1.
  if (sw <= 0 || sh <= 0) return 1;
  // Blending in log space keeps a 0.5 match fair to both sides of a stretched screen.
  float m = Clamp01(matchWidthOrHeight);
  // With sw 2, sh 0.5 and a match of 0.5 this gives 1, where a plain average would give 1.25.
  float scale = std::exp(std::log(sw) * (1 - m) + std::log(sh) * m);
  return fitInside ? std::min({scale, sw, sh}) : scale;
}

}  // namespace fl
