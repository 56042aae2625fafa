#include "course/DampedValue.h"

#include <cmath>

float DampedValue::Follow(float goal, float smoothTime, float dt) {
  if (!(dt > 0)) return value_;
  if (!std::isfinite(goal)) return value_;
  if (!(smoothTime > 1e-4f)) {
    Reset(goal);
    return value_;
  }
  // The exact step of x'' = -2w x' - w^2 x (x measured from the goal), so a long frame cannot
  // make it overshoot or ring.
  const float w = 2 / smoothTime;
  const float e = value_ - goal;
  const float k = (speed_ + w * e) * dt;
  const float decay = std::exp(-w * dt);
  value_ = goal + (e + k) * decay;
  speed_ = (speed_ - w * k) * decay;
  return value_;
}

void DampedValue::Limit(float lo, float hi) {
  if (value_ < lo) {
    value_ = lo;
    if (speed_ < 0) speed_ = 0;
  }
  if (value_ > hi) {
    value_ = hi;
    if (speed_ > 0) speed_ = 0;
  }
}
