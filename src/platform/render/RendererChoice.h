#pragma once
// Which of SDL's renderers draws the game's window. Where OpenGL is a GPU's, its renderer is the
// fastest; where it is only Mesa's software rasteriser (llvmpipe, softpipe, swrast: a machine
// or a virtual screen without a GPU), OpenGL spends more time rasterising and copying a frame
// than SDL's own software renderer takes to draw it, which then shows its frame through the
// window system's shared-memory image instead of a GL texture. A renderer named by the player
// (SDL_RENDER_DRIVER) is used as named.

#include <string>

struct SDL_Renderer;
struct SDL_Window;

namespace fl {

class RendererChoice {
 public:
  // True for the renderer strings of OpenGL implementations that rasterise on the CPU.
  static bool IsSoftwareRasteriser(const std::string& glRenderer);
  // True when the machine has a device a GPU driver could render with (a DRM node or a
  // proprietary driver's device); without one OpenGL can only rasterise on the CPU.
  static bool HasGpuDevice();

  struct Made {
    SDL_Renderer* renderer = nullptr;
    std::string why;  // how the choice was made, for the log
  };
  // The window's renderer; vsync where the renderer has it.
  static Made Make(SDL_Window* window, bool vsync);
};

}  // namespace fl
