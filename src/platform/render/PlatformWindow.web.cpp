/*
 * With this SDL flag the drawable can have more pixels than the window's size says.
 */
#include "platform/render/PlatformWindow.h"

#include <SDL2/SDL.h>

namespace fl {

std::uint32_t PlatformWindowFlags() { return SDL_WINDOW_ALLOW_HIGHDPI; }

}  // namespace fl
