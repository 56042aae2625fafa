/*
 * Copies the tilt kept by the page's script into C++ floats, or gives no value while the page has
 * none.
 */
#include "platform/input/PageTilt.h"

#include <emscripten.h>

namespace fl {

std::optional<std::array<float, 3>> ReadPageTilt() {
  std::array<float, 3> a{};
  // The argument is a byte address and HEAPF32 counts 4-byte floats, hence the shift: address 4096
  // is index 1024.
  const int got = EM_ASM_INT(
      {
        var page = Module['flipline'];
        var t = page && page.tilt;
        if (!t) return 0;
        HEAPF32[($0 >> 2) + 0] = t[0];
        HEAPF32[($0 >> 2) + 1] = t[1];
        HEAPF32[($0 >> 2) + 2] = t[2];
        return 1;
      },
      a.data());
  if (!got) return std::nullopt;
  return a;
}

}  // namespace fl
