/*
 * Flip counts up and words the pop-up; Tick clears the count after unbroken ground time, so a
 * brief bounce keeps the combo.
 */
#include "riding/FlipCombo.h"

std::string FlipCombo::Flip(FlipKind kind) {
  ++count_;
  std::string text = (kind == FlipKind::Back ? "BACK FLIP +" : "FRONT FLIP +") + std::to_string(Points(kind));
  if (count_ >= 2) text += "\n" + std::to_string(count_) + "x COMBO";
  return text;
}

void FlipCombo::Tick(bool grounded, float dt) {
  if (!grounded) {
    groundedFor_ = 0;
    return;
  }
  groundedFor_ += dt;
  if (groundedFor_ >= kLandedSeconds) count_ = 0;
}
