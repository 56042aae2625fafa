#pragma once
// The start of a shell command line that runs the real program in a window nobody sees: SDL's
// offscreen video driver and a silent audio device. Under the sanitizer build, leak checks are
// off for such runs: the offscreen driver loads the system's EGL and GL libraries and unloads
// them at exit, and their own start-up allocations then show up as leaks of an unknown module.
// The game's code is leak-checked by the in-process tests and the headless runs.

#include <string>

namespace fltest {

inline std::string WindowedRunPrefix() {
  return "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" ";
}

}  // namespace fltest
