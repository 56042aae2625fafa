/*
 * Text and colour both start from the rounded hundredths, so they cannot disagree: a gap of 4 ms
 * is "0.00" in the level colour.
 */
#include "timetrial/GhostGap.h"

#include <cstdio>

long long GhostGap::Hundredths() const {
  // Rounding works on the magnitude, so both signs behave alike: -165 becomes 170 / 10 = 17, then
  // -17.
  const long long magnitude = (ms < 0 ? -ms : ms) + 5;
  return (ms < 0 ? -1 : 1) * (magnitude / 10);
}

std::string GhostGap::Text() const {
  const long long h = Hundredths();
  const long long a = h < 0 ? -h : h;
  char digits[32];
  // 6000 hundredths make a minute: 6325 gives 1, 63 % 60 = 3 and 25, so "1:03.25".
  if (a >= 6000)
    std::snprintf(digits, sizeof digits, "%lld:%02lld.%02lld", a / 6000, a / 100 % 60, a % 100);
  else
    std::snprintf(digits, sizeof digits, "%lld.%02lld", a / 100, a % 100);
  if (h == 0) return digits;
  return std::string(h < 0 ? kMinus : "+") + digits;
}

fl::Color GhostGap::TextColor() const {
  const long long h = Hundredths();
  return h > 0 ? kBehind : h < 0 ? kAhead : kLevel;
}
