#pragma once
// The game program the end-to-end tests run: this build's, or the one FLIPLINE_GAME_BINARY names
// in the environment, to run the same cases against another build of the game (the web build's
// program for node, build/web/node/flipline, or an older build, to see what it did before a fix).

#include <cstdlib>
#include <string>

namespace fltest {

inline std::string GameBinary() {
  const char* other = std::getenv("FLIPLINE_GAME_BINARY");
  return other && *other ? std::string(other) : std::string(FLIPLINE_BINARY);
}

}  // namespace fltest
