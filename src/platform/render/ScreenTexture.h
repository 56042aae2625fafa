#pragma once
// A picture drawn in screen space after the world. Its rectangle is a pixel inset (x, y, width,
// height in pixels, y upward) placed relative to an anchor point given in the screen's unit
// square: anchor (0, 0) is the lower-left corner, (0.5, 0) the bottom centre. Screen code lays
// controls out by writing the inset and asks whether a touch hits them.

#include "platform/core/ClassBuilder.h"
#include "platform/core/Component.h"
#include "platform/core/Rect.h"
#include "platform/render/Texture.h"

namespace fl {

class ScreenTexture final : public Component {
  FL_COMPONENT(ScreenTexture)

 public:
  static void Describe(ClassBuilder<ScreenTexture>& c);

  TexturePtr texture;  // none: nothing is drawn
  Rect pixelInset;
  Vector2 anchor;
  Color color{1, 1, 1, 1};  // multiplies the picture
  float depth = 0;          // higher draws over lower

  Rect GetPixelInset() const { return pixelInset; }
  void SetPixelInset(const Rect& r) { pixelInset = r; }
  const TexturePtr& GetTexture() const { return texture; }
  void SetTexture(TexturePtr t) { texture = std::move(t); }

  // The rectangle on a screen of that size, in pixels from the lower-left corner.
  static Rect PlaceOnScreen(const Rect& inset, Vector2 anchor, int screenWidth, int screenHeight) {
    return {anchor.x * screenWidth + inset.x, anchor.y * screenHeight + inset.y, inset.width, inset.height};
  }
  Rect ScreenRect() const;
  // Whether a screen point (pixels from the lower-left corner) lies inside the rectangle. Only
  // the rectangle counts: a hidden element or one without a texture still answers.
  bool HitTest(Vector2 screenPoint) const { return ScreenRect().Contains(screenPoint); }
  bool HitTest(const Vector3& screenPoint) const { return HitTest(Vector2{screenPoint.x, screenPoint.y}); }

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace fl
