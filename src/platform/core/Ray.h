#pragma once
// A half-line in world space: where it starts and the unit direction it goes.

#include "platform/core/Math.h"

namespace fl {

struct Ray {
  Vector3 origin;
  Vector3 direction{0, 0, 1};
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace fl
