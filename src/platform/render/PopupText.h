#pragma once
// A short message that pops up and goes: Show(text) puts the text on the screen text or UI label
// of the same object, holds it for a moment, then lets it rise by `rise` pixels (reference
// pixels for a label) and fade out, and hides it when `duration` seconds of game time have
// passed. A new Show starts over from the text's place. Hidden until the first Show.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/ScreenText.h"
#include "platform/ui/UILabel.h"

namespace fl {

class PopupText final : public Behaviour {
  FL_COMPONENT(PopupText)

 public:
  static void Describe(ClassBuilder<PopupText>& c);

  float duration = 1.2f;  // seconds from Show until it is gone
  float hold = 0.4f;      // seconds at full opacity before it starts to rise and fade
  float rise = 60;        // pixels it moves up over the rest of the duration

  void Show(const std::string& text);
  // Takes it off the screen at once.
  void Hide();

  bool Showing() const { return showing_; }
  const std::string& Text() const;
  // The opacity it is drawn with now, 0 to 1 (the text's own alpha times the fade).
  float Opacity() const;
  // How far above its place it is now, in pixels.
  float Lift() const;

  void Awake() override;
  void OnDisable() override;
  void Update() override;

 private:
  // Finds the text on the object and remembers its place and alpha, once.
  void Bind();
  void Apply();
  void SetTextShown(bool on);

  Ref<ScreenText> screenText_;
  Ref<UILabel> label_;
  Vector2 baseOffset_;
  float baseAlpha_ = 1;
  float age_ = 0;
  bool showing_ = false;
  bool bound_ = false;
};

}  // namespace fl
