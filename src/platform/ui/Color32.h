#pragma once
// A colour with components from 0 to 255, the form the UI toolkit's tints are written in.

#include <cstdint>
#include <string>

#include "platform/core/ClassBuilder.h"

namespace fl {

struct Color32 {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;

  friend bool operator==(const Color32&, const Color32&) = default;
  Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

// Written as [r, g, b] or [r, g, b, a] with integers from 0 to 255, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color32> {
  static void Set(Color32& m, const Json& v, LoadContext& ctx);
  static Json Get(const Color32& m) { return Json::array({m.r, m.g, m.b, m.a}); }
};

}  // namespace fl
