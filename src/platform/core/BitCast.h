#pragma once
// std::bit_cast, where the C++ library has it; the web build's (libc++ 13) does not yet, and gets
// the compiler's own builtin, which std::bit_cast is made of.

#include <bit>
#include <type_traits>

namespace fl {

template <class To, class From>
constexpr To BitCast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
                std::is_trivially_copyable_v<From>);
#if defined(__cpp_lib_bit_cast)
  return std::bit_cast<To>(from);
#else
  return __builtin_bit_cast(To, from);
#endif
}

}  // namespace fl
