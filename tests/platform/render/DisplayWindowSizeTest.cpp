// A real window (the offscreen video driver, the software renderer, no GL): the drawing follows the
// window's size even when the window system never tells the renderer that it changed, as after
// full screen on and off back at the window's old size. The size changes here are hidden from
// the renderer by dropping them on the way in.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/Display.h"
#include "support/EngineTestRuntime.h"

namespace {

int DropSizeChanges(void*, SDL_Event* e) {
  return e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_SIZE_CHANGED ? 0 : 1;
}

// Runs a change of the window with its size changes kept from everyone who watches for them
// (the renderer and the display alike).
template <class F>
void Unannounced(F change) {
  SDL_SetEventFilter(&DropSizeChanges, nullptr);
  change();
  SDL_SetEventFilter(nullptr, nullptr);
}

SDL_Window* TheWindow() {
  SDL_Window* found = nullptr;
  for (Uint32 id = 1; id < 256; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) found = w;
  return found;
}

struct WindowedDisplay {
  WindowedDisplay() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    // The window's own pixels in memory, not a GL texture: no GL library is loaded.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    display = &fl::AddDisplayModule(t.rt(), {.headless = false, .width = 640, .height = 360, .vsync = false});
    // A widget over the whole window, drawn in one colour: a drawing area that lags behind the
    // window leaves the window's far corner undrawn.
    t.Build(
        {{"name", "Canvas"},
         {"components", fl::Json::array({{{"type", "UICanvas"}, {"referenceResolution", {640, 360}}}})},
         {"children", fl::Json::array({{{"name", "Fill"},
                                        {"components", fl::Json::array({{{"type", "UITexture"},
                                                                         {"tint", {200, 40, 40, 255}},
                                                                         {"anchor", {0, 0}},
                                                                         {"pivot", {0, 0}},
                                                                         {"size", {100000, 100000}}}})}}})}});
    window = TheWindow();
  }
  ~WindowedDisplay() {
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  }
  // The picture's size and whether its bottom-right pixel is the widget's colour.
  bool DrawnToTheCorner(int& w, int& h) {
    std::vector<std::uint8_t> rgba;
    if (!display->Capture(rgba, w, h) || w <= 0 || h <= 0) return false;
    const std::uint8_t* px = &rgba[(static_cast<std::size_t>(h - 1) * w + (w - 1)) * 4];
    return px[0] == 200 && px[1] == 40 && px[2] == 40;
  }
  fltest::EngineTestRuntime t;
  fl::Display* display = nullptr;
  SDL_Window* window = nullptr;
};

TEST(DisplayWindowSizeTest, TheDrawingFollowsASizeChangeTheRendererWasNotTold) {
  WindowedDisplay d;
  if (!d.display->CanDraw() || !d.window) GTEST_SKIP() << "no offscreen window here";
  ASSERT_EQ(d.display->Width(), 640);
  Unannounced([&] { SDL_SetWindowSize(d.window, 800, 450); });
  d.t.Frames(1);
  EXPECT_EQ(d.display->Width(), 800);
  EXPECT_EQ(d.display->Height(), 450);
  int w = 0, h = 0;
  EXPECT_TRUE(d.DrawnToTheCorner(w, h));
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 450);
}

// Full screen on and off, by the window system without a word to the renderer, and by the
// display's own switch: after each the drawing is the window's size and reaches its corner.
TEST(DisplayWindowSizeTest, FullScreenOnAndOffLeavesTheDrawingMatchedToTheWindow) {
  WindowedDisplay d;
  if (!d.display->CanDraw() || !d.window) GTEST_SKIP() << "no offscreen window here";
  struct Step {
    bool on;
    bool unannounced;
  };
  for (Step s : {Step{true, true}, Step{false, true}, Step{true, false}, Step{false, false}}) {
    SCOPED_TRACE(std::string(s.on ? "full screen" : "windowed") + (s.unannounced ? ", unannounced" : ""));
    if (s.unannounced) {
      Unannounced([&] { SDL_SetWindowFullscreen(d.window, s.on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0); });
    } else {
      d.display->SetFullscreen(s.on);
      EXPECT_EQ(d.display->Fullscreen(), s.on);
    }
    d.t.Frames(1);
    int ww = 0, wh = 0;
    SDL_GetWindowSizeInPixels(d.window, &ww, &wh);
    EXPECT_EQ(d.display->Width(), ww);
    EXPECT_EQ(d.display->Height(), wh);
    int w = 0, h = 0;
    EXPECT_TRUE(d.DrawnToTheCorner(w, h));
    EXPECT_EQ(w, ww);
    EXPECT_EQ(h, wh);
  }
}

}  // namespace
