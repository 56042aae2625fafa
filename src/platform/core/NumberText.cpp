#include "platform/core/NumberText.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace fl {

std::string ShortestNumberText(double v) {
  char buf[64];
#if defined(__cpp_lib_to_chars)
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
#else
  // A C++ library without floating-point to_chars (the web build's): the fewest significant
  // digits that read back as the same value, which is what to_chars gives.
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  return buf;
#endif
}

}  // namespace fl
