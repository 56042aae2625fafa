#pragma once
// The C++20 coroutine library. The web build's C++ library (libc++ 13) still keeps it as the
// Coroutines TS, in <experimental/coroutine>: there its names are brought into std, where the
// compiler and the game look for them.

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::noop_coroutine_promise;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
