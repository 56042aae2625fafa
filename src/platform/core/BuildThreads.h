#pragma once
// Whether this build of the game has threads. The web build has none (and a desktop build made
// with FLIPLINE_SINGLE_THREADED neither, to test the forms that work without them): there the
// store saves in slices between frames, pictures decode where they are handed over, the sky is
// painted on the game's thread and a ride's replay is written as the ride ends.

namespace fl {

#if defined(__EMSCRIPTEN__) || defined(FLIPLINE_SINGLE_THREADED)
inline constexpr bool kBuildHasThreads = false;
#else
inline constexpr bool kBuildHasThreads = true;
#endif

}  // namespace fl
