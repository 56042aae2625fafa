#pragma once
// The root of a UI screen: widgets below it are laid out in pixels of a reference resolution
// and scaled to the real screen. The scale follows the height by default (matchWidthOrHeight
// 1); 0 follows the width, values between blend the two.

#include "platform/core/ClassBuilder.h"
#include "platform/core/Component.h"

namespace fl {

class UICanvas final : public Component {
  FL_COMPONENT(UICanvas)

 public:
  static void Describe(ClassBuilder<UICanvas>& c);

  Vector2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 1;

  // Screen pixels per reference pixel on a screen of that size.
  float ScaleFor(int screenWidth, int screenHeight) const;
};

}  // namespace fl
