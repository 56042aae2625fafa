/*
 * Exposes a hint's fields by name and tells which stretch of x it covers.
 */
#include "riding/AutopilotHint.h"

#include "platform/core/Transform.h"

void AutopilotHint::Describe(fl::ClassBuilder<AutopilotHint>& c) {
  c.Field("length", &AutopilotHint::length)
      .Field("maxSpeed", &AutopilotHint::maxSpeed)
      .Field("minSpeed", &AutopilotHint::minSpeed)
      .Field("flip", &AutopilotHint::flip);
}

float AutopilotHint::FromX() const { return GetTransform().Position().x; }

// Both ends count: from 5 with length 10 covers 5 through 15.
bool AutopilotHint::Covers(float x) const {
  float from = FromX();
  return x >= from && x <= from + length;
}
