#pragma once
// The game's window and drawing. It opens a resizable window (headless: no window, the offscreen
// video driver for the event queue and the software renderer drawing into memory) and draws the
// frame: the sky and the world seen by the main camera, the screen elements, the UI widgets and
// last the overlays, the menus' focus frame and the debug numbers. It routes no input: the input
// router polls the window system's events and reads the display lists to find what a press
// lands on.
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
#include "platform/core/Rect.h"
#include "platform/render/DebugOverlay.h"
#include "platform/render/DisplayLists.h"
#include "platform/render/WorldRenderer.h"

namespace fl {

class Runtime;
class Overlay;
class ScreenText;
class UILabel;
class TextureCache;
class ModelCache;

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

  // Where a screen text lies as it would be drawn now, in pixels from the lower-left corner
  // (an empty box at its anchor when no font could be found).
  Rect TextRect(const ScreenText& text) const;
  // Where a label's text lies as it would be drawn now (it may reach past the widget's box).
  Rect TextRect(const UILabel& label) const;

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

  // The debug overlay (frame and physics times, bodies, what was drawn), shown and hidden.
  void ToggleDebugOverlay();
  bool DebugOverlayShown() const { return debugShown_; }
  // The overlay's figures that belong to other rooms (the physics steps and bodies): whoever
  // sets the game up fills them in, so the display needs to know nothing of physics.
  using OverlayFigures = std::function<void(DebugOverlay::Numbers&)>;
  void SetOverlayFigures(OverlayFigures figures) { overlayFigures_ = std::move(figures); }
  DebugOverlay& Debug() { return *debug_; }
  // A screenshot in the player's pictures folder; its path, or empty when none was written.
  std::filesystem::path TakeScreenshot();

  // Overlays draw over everything in the order added (the input offers them presses first).
  void AddOverlay(Overlay* overlay);
  void RemoveOverlay(Overlay* overlay);

  TextureCache& Textures() { return *textures_; }
  ModelCache& Models() { return *models_; }
  DisplayLists& Lists() { return lists_; }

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
  bool WindowHidden() const;
  // How wide the strips of a ground's textured face are drawn, in pixels.
  static constexpr int kGroundStripPixels = 8;
  // How wide the columns are in which the sky stops where the ground covers the screen.
  static constexpr int kSkyFloorColumnPixels = 32;
  // Fills a run of the world's opaque, untextured triangles straight into the frame's pixels
  // where the software renderer draws; false (nothing drawn) elsewhere.
  bool FillDirect(const WorldRenderer::Batch& batch);
  void DrawGroundFace(const GroundFace& face);
  // The particles of the world's particle systems, as camera-facing squares over the world.
  void DrawParticles(const CameraProjection& projection);
  void DrawScreenElements();
  void DrawWidgets();
  void DrawOverlays();

  Runtime& rt_;
  DisplaySettings settings_;
  DisplayLists lists_;
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<ModelCache> models_;
  std::unique_ptr<Impl> impl_;
  WorldRenderer world_;
  std::vector<GroundFacePainter::Strip> strips_;
  std::vector<float> skyFloor_;
  long long framesDrawn_ = 0;
  std::unique_ptr<DebugOverlay> debug_;
  OverlayFigures overlayFigures_;
  bool debugShown_ = false;
  std::chrono::steady_clock::time_point lastFrame_;
  double frameMs_ = 0;
};

// Adds the display to a runtime (once) and returns it.
Display& AddDisplayModule(Runtime& rt, const DisplaySettings& settings);

}  // namespace fl
