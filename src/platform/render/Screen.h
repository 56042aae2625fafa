#pragma once
// The size of the game's screen in pixels: the display's drawing area, or the default headless
// size when the runtime has no display (tests of layout code).

#include "platform/core/Math.h"

namespace fl {

class Runtime;

class Screen {
 public:
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;

  static int Width(const Runtime& rt);
  static int Height(const Runtime& rt);
};

}  // namespace fl
