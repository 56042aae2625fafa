/*
 * Reads a colour from a hex string or an array of three or four integers into bytes, with alpha
 * starting at 255 so that it may be left out.
 */
#include "platform/ui/Color32.h"

namespace fl {

namespace {
int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

void FieldCodec<Color32>::Set(Color32& m, const Json& v, LoadContext& ctx) {
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      std::uint8_t c[4] = {0, 0, 0, 255};
      bool ok = true;
      // Each pair of digits after the '#' fills one component: in "#ff8000", i = 0, 2, 4 gives
      // 255, 128, 0.
      for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        int hi = Hex(s[i + 1]), lo = Hex(s[i + 2]);
        if (hi < 0 || lo < 0)
          ok = false;
        else
          c[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
      }
      if (ok) {
        m = {c[0], c[1], c[2], c[3]};
        return;
      }
    }
    detail::FailType(ctx, "a colour \"#rrggbb\" or \"#rrggbbaa\"", v);
  }
  if (!v.is_array() || v.size() < 3 || v.size() > 4)
    detail::FailType(ctx, "[r, g, b] or [r, g, b, a] from 0 to 255", v);
  std::uint8_t c[4] = {0, 0, 0, 255};
  for (std::size_t i = 0; i < v.size(); ++i) {
    // The range is checked as long long before narrowing to int, so a huge number can't wrap into
    // range.
    if (!v[i].is_number_integer() || v[i].get<long long>() < 0 || v[i].get<long long>() > 255)
      detail::FailType(ctx, "a component from 0 to 255", v[i]);
    c[i] = static_cast<std::uint8_t>(v[i].get<int>());
  }
  m = {c[0], c[1], c[2], c[3]};
}

}  // namespace fl
