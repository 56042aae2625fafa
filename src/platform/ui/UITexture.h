#pragma once
// The UI toolkit's texture widget: draws its main texture (or, without one, a plain rectangle)
// tinted by a colour whose components go from 0 to 255, and reports presses. A press is a click
// or a touch that starts on the widget and ends on it; it calls the bindings of `onPress`.
// An alpha of 0 hides the picture but the widget still takes presses. A picture laid over a
// button (raycastTarget false) lets the pointer through to the button under it.

#include <vector>

#include "platform/render/Texture.h"
#include "platform/ui/Color32.h"
#include "platform/ui/PressBinding.h"
#include "platform/ui/UIWidget.h"

namespace fl {

class UITexture final : public UIWidget {
  FL_COMPONENT(UITexture)

 public:
  static void Describe(ClassBuilder<UITexture>& c);

  TexturePtr texture;
  Color32 tint;
  std::vector<PressBinding> onPress;
  bool raycastTarget = true;  // the pointer stops here (false: it passes to the widget below)

  const TexturePtr& MainTexture() const { return texture; }
  void SetMainTexture(TexturePtr t) { texture = std::move(t); }
  Color32 Tint() const { return tint; }
  void SetTint(Color32 c) { tint = c; }

  // Takes presses: enabled and the object active.
  bool TakesPresses() const { return IsActiveAndEnabled() && !IsBeingDestroyed(); }
  // Runs the press bindings as if the player had pressed the widget.
  void Press();
  int PressCount() const { return pressCount_; }

 private:
  int pressCount_ = 0;
};

}  // namespace fl
