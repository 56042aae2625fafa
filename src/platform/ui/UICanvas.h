#pragma once
// The root of a UI screen: widgets below it are laid out in pixels of a reference resolution
// and scaled to the real screen. The scale follows the height by default (matchWidthOrHeight
// 1); 0 follows the width, values between blend the two. A canvas that fits inside never grows
// past the scale that keeps its whole reference area on the screen, so a screen narrower than
// the reference (a phone held upright) shrinks the layout instead of cutting its sides off. A
// canvas may have a second layout for screens taller than wide (see UIWidget).

#include "platform/core/ClassBuilder.h"
#include "platform/core/Component.h"

namespace fl {

class UICanvas final : public Component {
  FL_COMPONENT(UICanvas)

 public:
  static void Describe(ClassBuilder<UICanvas>& c);

  Vector2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 1;
  bool fitInside = false;
  // The reference resolution of the layout for screens taller than wide; none when 0 by 0.
  Vector2 portraitReferenceResolution{0, 0};

  // Screen pixels per reference pixel on a screen of that size.
  float ScaleFor(int screenWidth, int screenHeight) const;
  // A screen of that size takes the portrait layout: the canvas has one and the screen is taller
  // than wide.
  bool PortraitLayout(int screenWidth, int screenHeight) const;
  // Screen pixels per reference pixel of the portrait layout.
  float PortraitScaleFor(int screenWidth, int screenHeight) const;

 private:
  float ScaleFor(Vector2 reference, int screenWidth, int screenHeight) const;
};

}  // namespace fl
