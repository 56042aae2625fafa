/*
 * Picks the SDL renderer for a window and records the reason in words. Make takes a driver named
 * in SDL's hint first, then looks for GPU device nodes, and only then creates an accelerated
 * renderer and asks OpenGL who is really drawing. Whichever branch ran, a null result falls
 * through to one last try with the software renderer, so the renderer is null only if that fails
 * too.
 */
#include "platform/render/RendererChoice.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace fl {

namespace {
constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char above 127 can be.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// The OpenGL renderer string of the context the renderer made current, or empty.
std::string GlRendererOf(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return {};
  // The prefix test also lets through SDL's OpenGL ES drivers ("opengles2"); other drivers give an
  // empty string, since they have no OpenGL context to ask.
  if (std::string(info.name).rfind("opengl", 0) != 0) return {};
  using GetString = const unsigned char*(SDLCALL*)(unsigned);
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* s = get ? get(kGlRenderer) : nullptr;
  return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
}

// SDL's software renderer on the window's own framebuffer (the window system's shared-memory
// image): without the hint SDL would show the software renderer's frame through a GL texture.
SDL_Renderer* SoftwareRenderer(SDL_Window* window) {
  // The hint must be set before the renderer is created, as SDL reads it when it sets up the
  // window's framebuffer.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}
}  // namespace

bool RendererChoice::IsSoftwareRasteriser(const std::string& glRenderer) {
  const std::string s = Lower(glRenderer);
  static const std::array<const char*, 5> kSoftware = {"llvmpipe", "softpipe", "software rasterizer",
                                                       "swrast", "swiftshader"};
  return std::any_of(kSoftware.begin(), kSoftware.end(),
                     [&](const char* name) { return s.find(name) != std::string::npos; });
}

bool RendererChoice::HasGpuDevice() {
  std::error_code ec;
  if (std::filesystem::exists("/dev/nvidia0", ec)) return true;
  // A missing or unreadable directory sets ec, which ends the loop without an exception and leaves
  // the answer false.
  for (std::filesystem::directory_iterator it("/dev/dri", ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
  }
  return false;
}

RendererChoice::Made RendererChoice::Make(SDL_Window* window, bool vsync) {
  Made made;
  const Uint32 accelerated = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  // An empty hint counts as unset.
  if (const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER); named && *named) {
    const bool software = Lower(named) == "software";
    made.renderer = software ? SoftwareRenderer(window) : SDL_CreateRenderer(window, -1, accelerated);
    made.why = std::string("the renderer named by SDL_RENDER_DRIVER (") + named + ")";
  } else if (!HasGpuDevice()) {
    made.renderer = SoftwareRenderer(window);
    made.why = "no GPU device: OpenGL would rasterise on the CPU";
  } else {
    made.renderer = SDL_CreateRenderer(window, -1, accelerated);
    // If creation failed this string is empty, which matches no rasteriser name, and the null
    // check below takes over.
    const std::string gl = GlRendererOf(made.renderer);
    if (IsSoftwareRasteriser(gl)) {
      // SDL allows one renderer per window, so the OpenGL one has to go before the software one
      // can be made.
      SDL_DestroyRenderer(made.renderer);
      made.renderer = SoftwareRenderer(window);
      made.why = "OpenGL is a software rasteriser (" + gl + ")";
    } else {
      made.why = gl.empty() ? std::string("the first accelerated renderer") : "OpenGL on " + gl;
    }
  }
  if (!made.renderer) {
    made.renderer = SoftwareRenderer(window);
    made.why = "no other renderer could be made";
  }
  return made;
}

}  // namespace fl
