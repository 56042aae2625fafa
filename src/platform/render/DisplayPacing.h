#pragma once
// Tells the runtime how a window's frames reach the display: whether its renderer's present
// waits for the display's refresh, and the refresh rate of the window's display mode.

struct SDL_Renderer;
struct SDL_Window;

namespace fl {

class Runtime;

void ReportDisplayPacing(Runtime& rt, SDL_Window* window, SDL_Renderer* renderer);

}  // namespace fl
