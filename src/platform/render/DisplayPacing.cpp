/*
 * Asks SDL about the renderer and the window's display mode, hands the runtime the answers and
 * logs them.
 */
#include "platform/render/DisplayPacing.h"

#include <SDL2/SDL.h>

#include <string>

#include "platform/core/Runtime.h"

namespace fl {

void ReportDisplayPacing(Runtime& rt, SDL_Window* window, SDL_Renderer* renderer) {
  Runtime::DisplayPacing pacing;
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) == 0)
    pacing.presentWaits = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  SDL_DisplayMode mode;
  // SDL gives a rate of 0 when it is unspecified; the field then keeps its default, as it does
  // when the query fails.
  if (SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0)
    pacing.refreshHz = mode.refresh_rate;
  rt.SetDisplayPacing(pacing);
  rt.Log().Debug("display: " +
                 std::string(pacing.presentWaits ? "presents on the display's refresh" : "no vsync") + ", " +
                 (pacing.refreshHz > 0 ? std::to_string(static_cast<int>(pacing.refreshHz)) + " Hz"
                                       : "refresh rate unknown"));
}

}  // namespace fl
