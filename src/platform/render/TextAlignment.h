#pragma once
// How the lines of a multi-line text line up: on their left ends, centres or right ends.

#include "platform/core/ClassBuilder.h"

namespace fl {

enum class TextAlignment { Left, Center, Right };

// Written as "left", "center" or "right".
template <>
struct FieldCodec<TextAlignment> {
  static void Set(TextAlignment& m, const Json& v, LoadContext& ctx) {
    if (v.is_string()) {
      const std::string s = v.get<std::string>();
      if (s == "left") return void(m = TextAlignment::Left);
      if (s == "center" || s == "centre") return void(m = TextAlignment::Center);
      if (s == "right") return void(m = TextAlignment::Right);
    }
    detail::FailType(ctx, "\"left\", \"center\" or \"right\"", v);
  }
  static Json Get(const TextAlignment& m) {
    return m == TextAlignment::Left ? "left" : (m == TextAlignment::Center ? "center" : "right");
  }
};

}  // namespace fl
