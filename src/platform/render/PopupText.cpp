/*
 * Shows a text for a short time, holding it still and then letting it rise and fade. Show starts
 * the clock, Update advances it and calls Hide at the end, and Apply writes the current offset and
 * alpha to whichever text component Bind found on the object.
 */
#include "platform/render/PopupText.h"

#include "platform/core/Runtime.h"

namespace fl {

namespace {
// Text() returns a reference, so the empty answer needs a string that outlives the call.
const std::string kNoText;
}  // namespace

void PopupText::Describe(ClassBuilder<PopupText>& c) {
  c.Base<Behaviour>()
      .Field("duration", &PopupText::duration)
      .Field("hold", &PopupText::hold)
      .Field("rise", &PopupText::rise)
      .Method("Show", &PopupText::Show)
      .Method("Hide", &PopupText::Hide);
}

void PopupText::Awake() {
  Bind();
  SetTextShown(false);
}

void PopupText::Bind() {
  if (bound_) return;
  // Binding happens once: after a pop-up has moved, its offset and alpha are no longer the resting
  // values to remember. A ScreenText is preferred over a UILabel.
  bound_ = true;
  screenText_ = Object().GetComponent<ScreenText>();
  if (!screenText_) label_ = Object().GetComponent<UILabel>();
  if (ScreenText* s = screenText_.Get()) {
    baseOffset_ = s->pixelOffset;
    baseAlpha_ = s->color.a;
  } else if (UILabel* l = label_.Get()) {
    baseOffset_ = l->offset;
    baseAlpha_ = l->color.a;
  }
}

void PopupText::SetTextShown(bool on) {
  if (ScreenText* s = screenText_.Get()) s->SetEnabled(on);
  if (UILabel* l = label_.Get()) l->SetEnabled(on);
}

void PopupText::Show(const std::string& text) {
  Bind();
  ScreenText* s = screenText_.Get();
  UILabel* l = label_.Get();
  if (!s && !l) {
    Rt().Log().Warning("pop-up \"" + Object().Name() + "\" has no text to show");
    return;
  }
  if (s) s->SetText(text);
  if (l) l->SetText(text);
  age_ = 0;
  showing_ = true;
  Apply();
  SetTextShown(true);
}

void PopupText::Hide() {
  // Cleared before Apply(), which then puts back the resting offset and alpha.
  showing_ = false;
  age_ = 0;
  Apply();
  SetTextShown(false);
}

void PopupText::OnDisable() {
  // Switched off mid-way (its screen closed): it does not come back half-faded.
  if (showing_) Hide();
}

void PopupText::Update() {
  if (!showing_) return;
  age_ += Rt().DeltaTime();
  if (age_ >= duration) {
    Hide();
    return;
  }
  Apply();
}

float PopupText::Lift() const {
  if (!showing_ || age_ <= hold || duration <= hold) return 0;
  // With hold 0.4, duration 1 and rise 30, an age of 0.7 is halfway: the lift is 15 and Opacity()
  // gives half the base alpha. The check above keeps the divisor positive.
  return rise * Clamp01((age_ - hold) / (duration - hold));
}

float PopupText::Opacity() const {
  if (!showing_) return 0;
  if (age_ <= hold || duration <= hold) return baseAlpha_;
  return baseAlpha_ * (1 - Clamp01((age_ - hold) / (duration - hold)));
}

const std::string& PopupText::Text() const {
  if (const ScreenText* s = screenText_.Get()) return s->Text();
  if (const UILabel* l = label_.Get()) return l->Text();
  return kNoText;
}

void PopupText::Apply() {
  const Vector2 at{baseOffset_.x, baseOffset_.y + Lift()};
  // A hidden text gets its full alpha back, not the 0 that Opacity() reports.
  const float alpha = showing_ ? Opacity() : baseAlpha_;
  if (ScreenText* s = screenText_.Get()) {
    s->pixelOffset = at;
    s->color.a = alpha;
  }
  if (UILabel* l = label_.Get()) {
    l->offset = at;
    l->color.a = alpha;
  }
}

}  // namespace fl
