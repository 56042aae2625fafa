/*
 * Binds the picture's data fields, joins it to the Display while enabled and works out its
 * rectangle on screen.
 */
#include "platform/render/ScreenTexture.h"

#include "platform/core/Runtime.h"
#include "platform/render/Display.h"
#include "platform/render/Screen.h"

namespace fl {

void ScreenTexture::Describe(ClassBuilder<ScreenTexture>& c) {
  c.Field("texture", &ScreenTexture::texture)
      .Field("pixelInset", &ScreenTexture::pixelInset)
      .Field("anchor", &ScreenTexture::anchor)
      .Field("color", &ScreenTexture::color)
      .Field("depth", &ScreenTexture::depth);
}

// Computed afresh on each call, so a changed display size takes effect at once; without a display
// it uses 1280 by 720.
Rect ScreenTexture::ScreenRect() const {
  return PlaceOnScreen(pixelInset, anchor, Screen::Width(Rt()), Screen::Height(Rt()));
}

void ScreenTexture::OnEnable() {
  if (Display* d = Rt().Module<Display>()) d->Join(*this);
}

void ScreenTexture::OnDisable() {
  if (Display* d = Rt().Module<Display>()) d->Leave(*this);
}

}  // namespace fl
