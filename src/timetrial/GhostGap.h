#pragma once
// What the head-up display says of the gap to the ghost at a checkpoint or the finish: the
// rider's time minus the ghost's, in seconds to the hundredth, "+0.42" when the rider is
// behind (a warm colour) and "−0.17" when ahead (green, with a real minus sign).

#include <string>

#include "platform/core/Math.h"

struct GhostGap {
  long long ms = 0;  // rider's time minus the ghost's

  // Hundredths of a second, rounded half away from zero.
  long long Hundredths() const;
  // "+0.42", "−0.17", "+1:03.25" past a minute; "0.00" when they are level to the hundredth.
  std::string Text() const;
  fl::Color TextColor() const;

  static constexpr const char* kMinus = "\xE2\x88\x92";  // U+2212
  static constexpr fl::Color kBehind{1.0f, 0.69f, 0.3f, 1};
  static constexpr fl::Color kAhead{0.42f, 1.0f, 0.54f, 1};
  static constexpr fl::Color kLevel{1, 1, 1, 1};
};
