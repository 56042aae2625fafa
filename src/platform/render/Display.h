#pragma once
// The game's window and drawing. It opens a resizable window (headless: no window, the offscreen
// video driver for events and the software renderer drawing into memory), polls the window
// system's events into the input each frame, and draws the frame: the sky and the world seen by
// the main camera, the screen elements, the UI widgets and last the overlays. Presses go to
// overlays first, then to the UI widgets.
//
// Pointer enter/leave on colliders is not cast here: the code that needs it casts the main
// camera's ray (Camera::ScreenPointToRay) into the physics world itself.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineModule.h"
#include "platform/input/Input.h"
#include "platform/render/DisplayLists.h"
#include "platform/render/WorldRenderer.h"

namespace fl {

class Runtime;
class Overlay;
class DebugOverlay;
class MenuFocus;
class InputTimeline;
class PointerRouter;
class TextureCache;

struct DisplaySettings {
  bool headless = false;  // offscreen window, software renderer, no devices
  int width = 1280;
  int height = 720;
  bool vsync = true;
  bool fullscreen = false;
  // Headless runs draw only when a screenshot is asked for, unless this is set.
  bool drawEveryFrame = false;
  std::string title = "Flipline";
};

class Display final : public EngineModule {
 public:
  Display(Runtime& rt, DisplaySettings settings);
  ~Display() override;
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  void BeginFrame(Runtime& rt) override;
  void Render(Runtime& rt) override;
  void EndFrame(Runtime& rt) override;

  // Drawing area in pixels.
  int Width() const;
  int Height() const;
  const DisplaySettings& Settings() const { return settings_; }
  // A renderer exists (false only when the window system refused everything).
  bool CanDraw() const;
  bool Fullscreen() const;
  void SetFullscreen(bool on);
  // Resizes the window (not in full screen, not headless); the size is kept within the screen.
  void SetWindowSize(int width, int height);

  // Draws the current state of the scene now (without showing it) and writes it as a PNG.
  // False, with a warning in the log, when it cannot.
  bool SaveScreenshot(const std::filesystem::path& path);
  // Draws the current state and reads it back: RGBA rows from the top. False without a renderer.
  bool Capture(std::vector<std::uint8_t>& rgba, int& width, int& height);
  // Draws one frame into the back buffer.
  void DrawFrame();
  long long FramesDrawn() const { return framesDrawn_; }
  // Lines of text rendered with the font so far (unchanged texts are drawn from the cache).
  long long TextLinesRendered() const;
  const WorldRenderer::Stats& LastWorldStats() const;

  // F3 shows and hides the debug overlay (frame and physics times, bodies, what was drawn).
  void ToggleDebugOverlay();
  bool DebugOverlayShown() const { return debugShown_; }
  DebugOverlay& Debug() { return *debug_; }
  // F12: a screenshot in the player's pictures folder; its path, or empty when none was written.
  std::filesystem::path TakeScreenshot();

  // A game controller in the menus: the d-pad or stick moves a focus between the buttons on
  // screen, A presses the focused one and B works as Escape. menusUp tells whether menus are
  // what the player is looking at (not riding); without it they always are.
  void SetMenusUp(std::function<bool()> menusUp) { menusUp_ = std::move(menusUp); }
  bool MenusUp() const { return !menusUp_ || menusUp_(); }
  // A push of the d-pad or stick (dx, dy of -1, 0 or 1; dy up); true when the menus took it.
  bool ControllerNavigate(int dx, int dy);
  // A controller button as its joystick number; true when the menus took it.
  bool ControllerButton(int button, bool down);
  MenuFocus& Focus() { return *focus_; }

  // Overlays draw over everything in the order added and see presses first.
  void AddOverlay(Overlay* overlay);
  void RemoveOverlay(Overlay* overlay);

  // Adds the timeline's "press" and "screenshot" events, and sends its mouse, touch and key
  // events through the same routing as the window's (overlays and widgets see them).
  void AddTimelineHandlers(InputTimeline& timeline);

  // Input from any source, routed to overlays and widgets and then queued for the game.
  // Positions in pixels from the lower-left corner.
  void FeedMouseMove(Vector2 position);
  void FeedMouseButton(int button, bool down);
  void FeedTouch(int fingerId, TouchPhase phase, Vector2 position);
  void FeedKey(KeyCode key, bool down);
  // Presses the texture widget on the object at a path; false (and a warning) when it cannot.
  bool PressObject(const std::string& path);

  TextureCache& Textures() { return *textures_; }
  DisplayLists& Lists() { return lists_; }
  PointerRouter& Pointer() { return *router_; }

  // Components join in OnEnable and leave in OnDisable.
  template <class T>
  void Join(T& c) {
    lists_.Join(c);
  }
  template <class T>
  void Leave(T& c) {
    lists_.Leave(c);
  }

 private:
  struct Impl;
  void HandleWindowEvent(const void* event);
  void UpdatePause();
  void DrawScreenElements();
  void DrawWidgets();
  void DrawOverlays();

  Runtime& rt_;
  DisplaySettings settings_;
  DisplayLists lists_;
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<PointerRouter> router_;
  std::unique_ptr<Impl> impl_;
  WorldRenderer world_;
  long long framesDrawn_ = 0;
  Vector2 mouse_;
  std::vector<int> swallowedFingers_;
  bool mouseSwallowed_[Input::kMouseButtons] = {};
  bool escapeSwallowed_ = false;
  bool hidden_ = false, minimised_ = false, focused_ = true;
  std::unique_ptr<DebugOverlay> debug_;
  std::unique_ptr<MenuFocus> focus_;
  bool debugShown_ = false;
  bool escapeFromController_ = false;
  std::function<bool()> menusUp_;
  std::chrono::steady_clock::time_point lastFrame_;
  double frameMs_ = 0;
};

// Adds the display to a runtime (once) and returns it.
Display& AddDisplayModule(Runtime& rt, const DisplaySettings& settings);

}  // namespace fl
