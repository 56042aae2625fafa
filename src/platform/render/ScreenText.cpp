/*
 * Works out the size and place of a text on a screen of given pixels, and signs the component on
 * and off with the Display as it is enabled and disabled. Scale is the shared base: the font size
 * and the pixel offset are both multiplied by it, so they grow together.
 */
#include "platform/render/ScreenText.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/render/Display.h"
#include "platform/ui/UICanvas.h"

namespace fl {

void ScreenText::Describe(ClassBuilder<ScreenText>& c) {
  c.Field("text", &ScreenText::text)
      .Field("fontSize", &ScreenText::fontSize)
      .Field("bold", &ScreenText::bold)
      .Field("color", &ScreenText::color)
      .Field("shadowColor", &ScreenText::shadowColor)
      .Field("anchor", &ScreenText::anchor)
      .Field("pivot", &ScreenText::pivot)
      .Field("pixelOffset", &ScreenText::pixelOffset)
      .Field("alignment", &ScreenText::alignment)
      .Field("depth", &ScreenText::depth)
      .Field("scaleWithCanvas", &ScreenText::scaleWithCanvas)
      .Field("background", &ScreenText::background)
      .Field("backgroundColor", &ScreenText::backgroundColor)
      .Field("backgroundPadding", &ScreenText::backgroundPadding)
      .Method("SetText", &ScreenText::SetText);
}

// Walks from the text's own object up through its parents, so the nearest canvas wins; with none
// on the way the scale is 1.
float ScreenText::Scale(int screenWidth, int screenHeight) const {
  if (!scaleWithCanvas) return 1;
  for (const Transform* t = &GetTransform(); t; t = t->Parent())
    if (const UICanvas* c = t->Object().GetComponent<UICanvas>())
      return c->ScaleFor(screenWidth, screenHeight);
  return 1;
}

// Rounds to the nearest pixel and never goes below 1: size 24 at scale 0.5 gives 12.
int ScreenText::ScaledFontSize(int screenWidth, int screenHeight) const {
  return std::max(
      1, static_cast<int>(std::lround(static_cast<float>(fontSize) * Scale(screenWidth, screenHeight))));
}

// The block size is taken as already scaled. On 1280 by 720, a 200 by 40 block with anchor and
// pivot at 0.5 and no offset lies at x 640 - 100 = 540, y 360 - 20 = 340.
Rect ScreenText::Place(float blockWidth, float blockHeight, int screenWidth, int screenHeight) const {
  const float s = Scale(screenWidth, screenHeight);
  const float ax = anchor.x * static_cast<float>(screenWidth) + pixelOffset.x * s;
  const float ay = anchor.y * static_cast<float>(screenHeight) + pixelOffset.y * s;
  return {ax - pivot.x * blockWidth, ay - pivot.y * blockHeight, blockWidth, blockHeight};
}

void ScreenText::OnEnable() {
  if (Display* d = Rt().Module<Display>()) d->Join(*this);
}

void ScreenText::OnDisable() {
  if (Display* d = Rt().Module<Display>()) d->Leave(*this);
}

}  // namespace fl
