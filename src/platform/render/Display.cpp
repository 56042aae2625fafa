#include "platform/render/Display.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <unordered_map>

#include "platform/core/LoadContext.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/DebugOverlay.h"
#include "platform/render/DisplayPacing.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelCache.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PlatformWindow.h"
#include "platform/render/RendererChoice.h"
#include "platform/render/ScreenText.h"
#include "platform/render/ScreenTexture.h"
#include "platform/render/ScreenshotFolder.h"
#include "platform/render/SdlCanvas.h"
#include "platform/render/SkyBackdrop.h"
#include "platform/render/SkyPainter.h"
#include "platform/render/TextCache.h"
#include "platform/render/TextureCache.h"
#include "platform/render/TriangleFill.h"
#include "platform/ui/MenuFocus.h"
#include "platform/ui/UIFadeGroup.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITexture.h"

namespace fl {

// DrawFrame casts the world's DrawVertex array to SDL_Vertex without copying, so the size and the
// places of colour and texture coordinates have to agree.
static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex), "DrawVertex must match the renderer's vertex");
static_assert(offsetof(DrawVertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(DrawVertex, u) == offsetof(SDL_Vertex, tex_coord));

namespace {
// Adding 0.5 rounds to the nearest step: 0.5 becomes 128 and 1 becomes 255. Values outside 0 to 1
// are clamped first.
Uint8 Byte(float v) { return static_cast<Uint8>(Clamp01(v) * 255.0f + 0.5f); }

// The renderer's copy of one texture. The weak owner does not keep the texture alive; it tells
// whether the address used as the map's key still belongs to the texture that was uploaded.
// `version` is the state of its pixels at that time.
struct Upload {
  std::weak_ptr<Texture> owner;
  SDL_Texture* texture = nullptr;
  std::uint64_t version = 0;
};
}  // namespace

struct Display::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* surface = nullptr;  // the drawing target when there is no window at all
  bool video = false;
  bool fullscreen = false;
  int width = 0, height = 0;
  std::unique_ptr<TextCache> text;
  std::unique_ptr<SkyPainter> sky;
  std::unordered_map<const Texture*, Upload> uploads;
  // Copies of pictures drawn without blending (the ground's face) in the drawing target's own
  // pixel format: the software renderer then copies their rows as they are, without converting
  // every pixel (a window's framebuffer has no alpha channel).
  std::unordered_map<const Texture*, Upload> opaqueUploads;
  Uint32 opaqueFormat = SDL_PIXELFORMAT_ARGB8888;
  bool software = false;  // SDL's software renderer draws the frame

  // The frame's own pixels, for writing into directly between the renderer's commands (which
  // are carried out first); null where the frame is not in memory.
  SDL_Surface* DirectTarget() {
    if (!software || !renderer) return nullptr;
    SDL_RenderFlush(renderer);
    SDL_Surface* s = surface ? surface : (window ? SDL_GetWindowSurface(window) : nullptr);
    if (!s || s->format->BytesPerPixel != 4 || SDL_MUSTLOCK(s)) return nullptr;
    return s;
  }
  DebugLog* log = nullptr;

  void RefreshSize() {
    // The renderer's output is the size that drawing is measured in. Without a renderer the
    // earlier size stands, and in either case the result is at least 1 by 1.
    if (renderer) SDL_GetRendererOutputSize(renderer, &width, &height);
    if (width <= 0) width = 1;
    if (height <= 0) height = 1;
  }

  // The renderer's drawing area follows the window. A switch out of full screen that ends at
  // the size the window system last reported sends no size change, and the renderer would go on
  // drawing for the full screen's size: the change it missed is told to it (and to the watch
  // below) by hand.
  void FollowWindow() {
    if (window && renderer) {
      int ww = 0, wh = 0, rw = 0, rh = 0;
      SDL_GetWindowSizeInPixels(window, &ww, &wh);
      SDL_GetRendererOutputSize(renderer, &rw, &rh);
      SDL_Rect view{};
      SDL_RenderGetViewport(renderer, &view);
      if (ww > 0 && wh > 0 &&
          (ww != rw || wh != rh || view.x != 0 || view.y != 0 || view.w != ww || view.h != wh)) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        e.window.windowID = SDL_GetWindowID(window);
        e.window.data1 = ww;
        e.window.data2 = wh;
        SDL_PushEvent(&e);  // the renderer's own watch resets its drawing area
        SDL_GetRendererOutputSize(renderer, &rw, &rh);
        SDL_RenderGetViewport(renderer, &view);
        if (view.x != 0 || view.y != 0 || view.w != rw || view.h != rh)
          SDL_RenderSetViewport(renderer, nullptr);
      }
    }
    RefreshSize();
  }

  // Called as the window system's events come in, before anything reads them.
  static int WatchSize(void* impl, SDL_Event* e) {
    auto* m = static_cast<Impl*>(impl);
    // The watch hears the events of the whole process, so other kinds and other windows are
    // filtered out.
    if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
        e->window.windowID == SDL_GetWindowID(m->window))
      m->RefreshSize();
    // SDL ignores what an event watch returns; the event reaches the queue either way.
    return 0;
  }

  // The renderer's copy of a texture, uploaded again when its pixels changed; `opaque` for one
  // that is only ever copied without blending.
  SDL_Texture* Gpu(const TexturePtr& t, bool opaque = false) {
    if (!renderer || !t) return nullptr;
    if (!t->Decoded()) {
      t->Pixels();  // first drawn now: its file is decoded
      if (!t->DecodeError().empty() && log)
        log->Warning("texture \"" + t->Name() + "\" cannot be drawn (" + t->DecodeError() + ")");
    }
    if (t->IsEmpty()) return nullptr;
    Upload& u = (opaque ? opaqueUploads : uploads)[t.get()];
    if (u.texture && !u.owner.expired() && u.version == t->Version()) return u.texture;
    if (u.texture) SDL_DestroyTexture(u.texture);
    u = {};
    // The renderer's own pixel order, so drawing needs no conversion.
    const Uint32 format = opaque ? opaqueFormat : Uint32{SDL_PIXELFORMAT_ARGB8888};
    SDL_Texture* tex = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, t->Width(), t->Height());
    if (!tex) return nullptr;
    std::vector<std::uint8_t> argb(t->Pixels().size());
    SDL_ConvertPixels(t->Width(), t->Height(), SDL_PIXELFORMAT_RGBA32, t->Pixels().data(), t->Width() * 4,
                      format, argb.data(), t->Width() * 4);
    SDL_UpdateTexture(tex, nullptr, argb.data(), t->Width() * 4);
    t->ReleasePixels();  // the renderer keeps the pixels now; a file's texture need not
    SDL_SetTextureBlendMode(tex, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    u.owner = t;
    u.texture = tex;
    u.version = t->Version();
    return tex;
  }

  // Lets go of everything the window system gave, newest first.
  void Close() {
    text.reset();
    sky.reset();
    for (auto* list : {&uploads, &opaqueUploads}) {
      for (auto& [key, u] : *list)
        if (u.texture) SDL_DestroyTexture(u.texture);
      list->clear();
    }
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    if (window) SDL_DestroyWindow(window);
    if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    renderer = nullptr;
    surface = nullptr;
    window = nullptr;
    video = false;
  }

  void DropExpiredUploads() {
    for (auto* list : {&uploads, &opaqueUploads}) {
      for (auto it = list->begin(); it != list->end();) {
        if (it->second.owner.expired()) {
          if (it->second.texture) SDL_DestroyTexture(it->second.texture);
          it = list->erase(it);
        } else {
          ++it;
        }
      }
    }
  }
};

Display::Display(Runtime& rt, DisplaySettings settings)
    : rt_(rt),
      settings_(std::move(settings)),
      textures_(std::make_unique<TextureCache>(rt.Options().gameDataDir)),
      models_(std::make_unique<ModelCache>(rt.Options().gameDataDir,
                                           [&rt](const std::string& why) { rt.Log().Warning(why); })),
      impl_(std::make_unique<Impl>()),
      debug_(std::make_unique<DebugOverlay>()) {
  settings_.width = std::clamp(settings_.width, 1, 16384);
  settings_.height = std::clamp(settings_.height, 1, 16384);
  Impl& m = *impl_;
  m.log = &rt.Log();
  // Textures wait to be decoded until they are first drawn: a headless run draws only for its
  // screenshots, and a menu holds pictures of screens not shown yet (the level choice's twenty).
  textures_->SetDeferDecoding(true);
  if (settings_.headless) {
    // Headless runs must never reach for a real screen, whatever the environment says.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Video only for the event queue; nothing is ever shown, so the software renderer draws
    // straight into memory (a hidden window's framebuffer would be copied through GL on every
    // present for nobody to see).
    m.video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    m.surface =
        SDL_CreateRGBSurfaceWithFormat(0, settings_.width, settings_.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (m.surface) m.renderer = SDL_CreateSoftwareRenderer(m.surface);
  } else {
    m.video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!m.video) {
      rt.Log().Error(std::string("display: no video: ") + SDL_GetError());
    } else {
      Uint32 flags = SDL_WINDOW_RESIZABLE | (settings_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) |
                     PlatformWindowFlags();
      m.window = SDL_CreateWindow(settings_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  settings_.width, settings_.height, flags);
      m.fullscreen = settings_.fullscreen;
      if (!m.window) rt.Log().Error(std::string("display: no window: ") + SDL_GetError());
      if (m.window) {
        RendererChoice::Made made = RendererChoice::Make(m.window, settings_.vsync);
        // Drawn on the CPU, a frame has the window's size in points, whatever the device's pixel
        // ratio: a window that asked for all its pixels (a browser page's) is made again without.
        SDL_RendererInfo chosen{};
        if (made.renderer && (SDL_GetWindowFlags(m.window) & SDL_WINDOW_ALLOW_HIGHDPI) &&
            SDL_GetRendererInfo(made.renderer, &chosen) == 0 && (chosen.flags & SDL_RENDERER_SOFTWARE)) {
          SDL_DestroyRenderer(made.renderer);
          SDL_DestroyWindow(m.window);
          m.window = SDL_CreateWindow(settings_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      settings_.width, settings_.height, flags & ~SDL_WINDOW_ALLOW_HIGHDPI);
          made = m.window ? RendererChoice::Make(m.window, settings_.vsync) : RendererChoice::Made{};
        }
        m.renderer = made.renderer;
        SDL_RendererInfo info{};
        if (m.renderer && SDL_GetRendererInfo(m.renderer, &info) == 0) {
          rt.Log().Info(std::string("display: drawing with the ") + info.name + " renderer, " + made.why);
          // A GPU smooths stretched pictures for nothing; on the CPU that costs several times a
          // plain copy, so the software renderer copies the nearest texel, as it does headless.
          if (!(info.flags & SDL_RENDERER_SOFTWARE)) SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        }
      }
    }
  }
  if (!m.renderer) rt.Log().Error(std::string("display: nothing to draw with: ") + SDL_GetError());
  if (m.window && m.renderer) ReportDisplayPacing(rt, m.window, m.renderer);
  m.width = settings_.width;
  m.height = settings_.height;
  m.RefreshSize();
  m.text = std::make_unique<TextCache>(m.renderer, &rt.Log());
  // A game whose menus and numbers cannot be read is not worth starting; a headless run that
  // draws only for the odd screenshot goes on, its pictures without text.
  if ((!settings_.headless || settings_.drawEveryFrame) && !m.text->FindFonts()) {
    m.Close();
    throw LoadError(TextCache::NoFontMessage());
  }
  // The software renderer draws into the window's framebuffer (or headless, into memory): opaque
  // pictures are kept in that one's format. Other renderers take their usual format.
  SDL_RendererInfo info{};
  if (m.renderer && SDL_GetRendererInfo(m.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) {
    const Uint32 target =
        m.surface ? m.surface->format->format
                  : (m.window ? SDL_GetWindowPixelFormat(m.window) : Uint32{SDL_PIXELFORMAT_UNKNOWN});
    if (SDL_BYTESPERPIXEL(target) == 4 && !SDL_ISPIXELFORMAT_INDEXED(target)) m.opaqueFormat = target;
    m.software = true;
  }
  m.sky = std::make_unique<SkyPainter>(m.renderer, m.opaqueFormat);
  // The drawing area follows the window as soon as the window system reports a new size, so
  // the input's pointer positions of the same frame are measured against it.
  if (m.window) SDL_AddEventWatch(&Impl::WatchSize, &m);
  rt.AddStateProvider("display", [this] {
    return Json{{"width", Width()},
                {"height", Height()},
                {"framesDrawn", framesDrawn_},
                {"fullscreen", Fullscreen()},
                {"overlays", lists_.Overlays().size()}};
  });
}

Display::~Display() {
  Impl& m = *impl_;
  // The watch uses both the window and Impl, so it is removed before either goes away.
  if (m.window) SDL_DelEventWatch(&Impl::WatchSize, &m);
  m.Close();
}

Display& AddDisplayModule(Runtime& rt, const DisplaySettings& settings) {
  // A second call returns the display already there and ignores its settings.
  if (Display* d = rt.Module<Display>()) return *d;
  return *rt.AddModule(std::make_unique<Display>(rt, settings));
}

int Display::Width() const { return impl_->width; }
int Display::Height() const { return impl_->height; }
bool Display::CanDraw() const { return impl_->renderer != nullptr; }
bool Display::Fullscreen() const { return impl_->fullscreen; }
long long Display::TextLinesRendered() const { return impl_->text ? impl_->text->RenderedCount() : 0; }
const WorldRenderer::Stats& Display::LastWorldStats() const { return world_.GetStats(); }

void Display::SetFullscreen(bool on) {
  Impl& m = *impl_;
  if (!m.window || settings_.headless || on == m.fullscreen) return;
  if (SDL_SetWindowFullscreen(m.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) m.fullscreen = on;
  m.FollowWindow();
}

void Display::SetWindowSize(int width, int height) {
  Impl& m = *impl_;
  if (!m.window || settings_.headless || m.fullscreen || width <= 0 || height <= 0) return;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(m.window), &usable) == 0) {
    width = std::min(width, usable.w);
    height = std::min(height, usable.h);
  }
  int w = 0, h = 0;
  SDL_GetWindowSize(m.window, &w, &h);
  if (w == width && h == height) return;
  SDL_SetWindowSize(m.window, width, height);
  SDL_SetWindowPosition(m.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  m.FollowWindow();
}

Rect Display::TextRect(const ScreenText& text) const {
  Impl& m = *impl_;
  float bw = 0, bh = 0;
  if (m.text) {
    SdlCanvas canvas(m.renderer, *m.text, m.width, m.height);
    canvas.MeasureBlock(text.text, text.ScaledFontSize(m.width, m.height), text.bold, bw, bh);
  }
  return text.Place(bw, bh, m.width, m.height);
}

Rect Display::TextRect(const UILabel& label) const {
  Impl& m = *impl_;
  const Rect r = label.ScreenRect();
  float bw = 0, bh = 0;
  if (m.text) {
    SdlCanvas canvas(m.renderer, *m.text, m.width, m.height);
    canvas.MeasureBlock(label.text, label.ScreenFontSize(), label.bold, bw, bh);
  }
  // Aligned across the widget's box and centred in its height.
  float x = r.x;
  if (label.alignment == TextAlignment::Center)
    x += (r.width - bw) * 0.5f;
  else if (label.alignment == TextAlignment::Right)
    x += r.width - bw;
  return {x, r.y + (r.height - bh) * 0.5f, bw, bh};
}

void Display::AddOverlay(Overlay* overlay) { lists_.AddOverlay(overlay); }
void Display::RemoveOverlay(Overlay* overlay) { lists_.RemoveOverlay(overlay); }

// --- The debug overlay and screenshots ---------------------------------------------------------

void Display::ToggleDebugOverlay() {
  debugShown_ = !debugShown_;
  rt_.Log().Info(debugShown_ ? "debug overlay on" : "debug overlay off");
}

std::filesystem::path Display::TakeScreenshot() {
  std::filesystem::path dir = ScreenshotFolder::Choose(rt_.Options().playerDir);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::filesystem::path file = dir / ScreenshotFolder::FileName(std::time(nullptr));
  if (!SaveScreenshot(file)) return {};
  ScreenshotFolder::HandOver(file);
  return file;
}

void Display::BeginFrame(Runtime&) {
  Impl& m = *impl_;
  // Wall time from frame to frame, for the debug overlay.
  auto now = std::chrono::steady_clock::now();
  if (lastFrame_.time_since_epoch().count() != 0)
    frameMs_ = std::chrono::duration<double, std::milli>(now - lastFrame_).count();
  lastFrame_ = now;
  m.FollowWindow();
}

bool Display::WindowHidden() const {
  // The window's own flags follow the window system's events as they are polled.
  const Uint32 flags = impl_->window ? SDL_GetWindowFlags(impl_->window) : 0;
  return (flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
}

// --- Drawing --------------------------------------------------------------------------------

void Display::Render(Runtime&) {
  Impl& m = *impl_;
  if (!m.renderer) return;
  // Capture does not pass through these checks, so a screenshot still works in a headless run that
  // draws nothing else.
  if (settings_.headless && !settings_.drawEveryFrame) return;
  if (!settings_.headless && WindowHidden()) return;
  DrawFrame();
  SDL_RenderPresent(m.renderer);
}

void Display::EndFrame(Runtime& rt) {
  Impl& m = *impl_;
  if (m.text) m.text->EndFrame();
  // The sweep walks the whole map, so it runs only once in 120 frames; the copy of a freed texture
  // may stay that long.
  if (rt.FrameCount() % 120 == 0) m.DropExpiredUploads();
}

void Display::DrawFrame() {
  Impl& m = *impl_;
  if (!m.renderer) return;
  m.FollowWindow();
  ++framesDrawn_;
  SDL_RenderSetClipRect(m.renderer, nullptr);

  Camera* cam = Camera::Main(rt_);
  if (cam) {
    // The view as the camera frames it this frame (its pose, shifted and widened for the shot).
    world_.Begin(cam->DrawnProjection(m.width, m.height));
    const SkyBackdrop* sky = nullptr;
    // The sky that came last wins: a placed level's own look over the menu's.
    for (const auto& s : lists_.Skies())
      if (s && s->IsActiveAndEnabled()) sky = s.Get();
    for (const auto& r : lists_.Meshes())
      if (MeshRenderer* mesh = r.Get()) world_.AddMesh(*mesh);
    world_.Finish();
    // The sky is not painted where the ground will cover it.
    GroundFacePainter::Floor(world_.Faces(), m.width, m.height, kSkyFloorColumnPixels, skyFloor_);
    m.sky->SetFloor(&skyFloor_, kSkyFloorColumnPixels);
    m.sky->Paint(sky, cam->backgroundColor, world_.Projection(), rt_.Time());
    const auto& tris = world_.World();
    if (!tris.empty()) {
      for (const WorldRenderer::Batch& b : world_.Batches()) {
        if (b.face >= 0) {
          DrawGroundFace(world_.Faces()[static_cast<std::size_t>(b.face)]);
          continue;
        }
        if (!b.texture && b.opaque && FillDirect(b)) continue;
        const SDL_BlendMode mode = b.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        SDL_SetRenderDrawBlendMode(m.renderer, mode);
        SDL_Texture* tex = b.texture ? m.Gpu(textures_->Get(*b.texture)) : nullptr;
        if (tex) {
          SDL_SetTextureBlendMode(tex, mode);
          SDL_SetTextureColorMod(tex, 255, 255, 255);
          SDL_SetTextureAlphaMod(tex, 255);
        }
        SDL_RenderGeometry(m.renderer, tex, reinterpret_cast<const SDL_Vertex*>(tris.data() + b.first),
                           static_cast<int>(b.count), nullptr, 0);
      }
    }
    DrawParticles(world_.Projection());
  } else {
    world_.Begin(CameraProjection{});
    SDL_SetRenderDrawColor(m.renderer, 0, 0, 0, 255);
    SDL_RenderClear(m.renderer);
  }
  DrawScreenElements();
  DrawWidgets();
  DrawOverlays();
}

bool Display::FillDirect(const WorldRenderer::Batch& batch) {
  Impl& m = *impl_;
  SDL_Surface* target = m.DirectTarget();
  if (!target) return false;
  // The renderer draws inside the screen's bounds only; so does the fill.
  const TriangleFill::Target pixels{static_cast<std::uint32_t*>(target->pixels), target->pitch / 4,
                                    std::min(target->w, m.width), std::min(target->h, m.height)};
  const auto& tris = world_.World();
  for (std::uint32_t i = batch.first; i + 2 < batch.first + batch.count; i += 3) {
    const DrawVertex& a = tris[i];
    // The world's triangles are flat: one colour at all three corners.
    TriangleFill::Flat(pixels, {a.x, a.y}, {tris[i + 1].x, tris[i + 1].y}, {tris[i + 2].x, tris[i + 2].y},
                       SDL_MapRGB(target->format, a.r, a.g, a.b));
  }
  return true;
}

void Display::DrawGroundFace(const GroundFace& face) {
  Impl& m = *impl_;
  SDL_Texture* tex = face.texture ? m.Gpu(textures_->Get(*face.texture), true) : nullptr;
  int tw = 0, th = 0;
  if (!tex || SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th) != 0) return;
  // Opaque copies: the band's picture covers the face's own colour where it hangs.
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  GroundFacePainter::Strips(face, tw, m.width, kGroundStripPixels, strips_);
  for (const GroundFacePainter::Strip& s : strips_) {
    const SDL_Rect src{s.srcX, 0, s.srcWidth, th};
    const SDL_FRect dst{s.x, s.y, s.width, s.height};
    SDL_RenderCopyF(m.renderer, tex, &src, &dst);
  }
}

void Display::DrawParticles(const CameraProjection& projection) {
  Impl& m = *impl_;
  struct Sprite {
    float depth;
    SDL_Texture* texture;
    SDL_FRect dst;
    Color color;
  };
  std::vector<Sprite> sprites;
  for (const auto& r : lists_.ParticleSystems()) {
    const ParticleSystem* system = r.Get();
    if (!system || !system->IsActiveAndEnabled() || system->Particles().empty()) continue;
    SDL_Texture* tex = system->texture.empty() ? nullptr : m.Gpu(textures_->Get(system->texture));
    for (const Particle& p : system->Particles()) {
      const Vector3 view = projection.ToView(p.position);
      if (view.z <= projection.nearClip || p.color.a <= 0) continue;
      const Vector3 at = projection.ViewToScreen(view);
      const float side = p.size * projection.focalPixels / view.z;
      sprites.push_back({view.z,
                         tex,
                         {at.x - side / 2, static_cast<float>(m.height) - at.y - side / 2, side, side},
                         p.color});
    }
  }
  // Far to near, so nearer particles cover farther ones.
  std::stable_sort(sprites.begin(), sprites.end(),
                   [](const Sprite& a, const Sprite& b) { return a.depth > b.depth; });
  SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_BLEND);
  for (const Sprite& s : sprites) {
    if (s.texture) {
      SDL_SetTextureBlendMode(s.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureColorMod(s.texture, Byte(s.color.r), Byte(s.color.g), Byte(s.color.b));
      SDL_SetTextureAlphaMod(s.texture, Byte(s.color.a));
      SDL_RenderCopyF(m.renderer, s.texture, nullptr, &s.dst);
    } else {
      SDL_SetRenderDrawColor(m.renderer, Byte(s.color.r), Byte(s.color.g), Byte(s.color.b), Byte(s.color.a));
      SDL_RenderFillRectF(m.renderer, &s.dst);
    }
  }
}

namespace {

// A picture stretched over `dst` with its ends kept square: the left and right half-height caps
// of the picture go to caps as wide as half the destination's height, the middle stretches. Near
// the picture's own shape it is drawn whole, in one piece (the score's plate, on every frame).
void DrawPlate(SDL_Renderer* renderer, SDL_Texture* tex, int texW, int texH, const SDL_FRect& dst) {
  const float shape = static_cast<float>(texW) / static_cast<float>(std::max(texH, 1));
  if (dst.h > 0 && std::abs(dst.w / dst.h - shape) < 0.25f * shape) {
    SDL_RenderCopyF(renderer, tex, nullptr, &dst);
    return;
  }
  const int srcCap = std::min(texH / 2, texW / 2);
  const float cap = std::min(dst.h / 2, dst.w / 2);
  const SDL_Rect src[3] = {
      {0, 0, srcCap, texH}, {srcCap, 0, texW - 2 * srcCap, texH}, {texW - srcCap, 0, srcCap, texH}};
  const SDL_FRect to[3] = {{dst.x, dst.y, cap, dst.h},
                           {dst.x + cap, dst.y, dst.w - 2 * cap, dst.h},
                           {dst.x + dst.w - cap, dst.y, cap, dst.h}};
  for (int i = 0; i < 3; ++i)
    if (src[i].w > 0 && to[i].w > 0) SDL_RenderCopyF(renderer, tex, &src[i], &to[i]);
}

}  // namespace

void Display::DrawScreenElements() {
  Impl& m = *impl_;
  const float h = static_cast<float>(m.height);
  struct Element {
    float depth;
    ScreenTexture* picture;
    ScreenText* text;
  };
  std::vector<Element> elements;
  for (const auto& r : lists_.ScreenTextures())
    if (ScreenTexture* s = r.Get(); s && s->IsActiveAndEnabled()) elements.push_back({s->depth, s, nullptr});
  for (const auto& r : lists_.ScreenTexts())
    if (ScreenText* s = r.Get(); s && s->IsActiveAndEnabled()) elements.push_back({s->depth, nullptr, s});
  std::stable_sort(elements.begin(), elements.end(),
                   [](const Element& a, const Element& b) { return a.depth < b.depth; });
  SdlCanvas canvas(m.renderer, *m.text, m.width, m.height);
  for (const Element& e : elements) {
    if (e.picture) {
      SDL_Texture* tex = m.Gpu(e.picture->texture);
      if (!tex) continue;
      Rect r = ScreenTexture::PlaceOnScreen(e.picture->pixelInset, e.picture->anchor, m.width, m.height);
      const Color& c = e.picture->color;
      SDL_SetTextureColorMod(tex, Byte(c.r), Byte(c.g), Byte(c.b));
      SDL_SetTextureAlphaMod(tex, Byte(c.a));
      SDL_FRect dst{r.x, h - r.y - r.height, r.width, r.height};
      SDL_RenderCopyF(m.renderer, tex, nullptr, &dst);
    } else {
      ScreenText& t = *e.text;
      const int size = t.ScaledFontSize(m.width, m.height);
      float bw = 0, bh = 0;
      canvas.MeasureBlock(t.text, size, t.bold, bw, bh);
      Rect r = t.Place(bw, bh, m.width, m.height);
      if (SDL_Texture* plate = t.background && !t.text.empty() ? m.Gpu(t.background) : nullptr) {
        const float s = t.Scale(m.width, m.height);
        const float px = t.backgroundPadding.x * s, py = t.backgroundPadding.y * s;
        const Color& c = t.backgroundColor;
        SDL_SetTextureBlendMode(plate, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(plate, Byte(c.r), Byte(c.g), Byte(c.b));
        SDL_SetTextureAlphaMod(plate, Byte(c.a * t.color.a));
        DrawPlate(m.renderer, plate, t.background->Width(), t.background->Height(),
                  {r.x - px, h - r.y - r.height - py, r.width + 2 * px, r.height + 2 * py});
      }
      canvas.DrawBlockWithShadow(r.x, h - r.y - r.height, t.text, size, t.bold, t.alignment, t.color,
                                 t.shadowColor);
    }
  }
}

void Display::DrawWidgets() {
  Impl& m = *impl_;
  const float h = static_cast<float>(m.height);
  SdlCanvas canvas(m.renderer, *m.text, m.width, m.height);
  for (UIWidget* w : lists_.WidgetsInDrawOrder()) {
    // A fading group above the widget scales its alpha.
    const float fade = UIFadeGroup::AlphaAt(w->GetTransform());
    if (fade <= 0) continue;
    Rect r = w->ScreenRect();
    SDL_FRect dst{r.x, h - r.y - r.height, r.width, r.height};
    if (auto* t = dynamic_cast<UITexture*>(w)) {
      const auto alpha = static_cast<std::uint8_t>(std::lround(static_cast<float>(t->tint.a) * fade));
      if (alpha == 0) continue;
      if (SDL_Texture* tex = m.Gpu(t->texture)) {
        SDL_SetTextureColorMod(tex, t->tint.r, t->tint.g, t->tint.b);
        SDL_SetTextureAlphaMod(tex, alpha);
        SDL_RenderCopyF(m.renderer, tex, nullptr, &dst);
      } else if (!t->texture) {
        Color fill = t->tint.ToColor();
        fill.a = static_cast<float>(alpha) / 255.0f;
        canvas.FillRect({dst.x, dst.y, dst.w, dst.h}, fill);
      }
    } else if (auto* l = dynamic_cast<UILabel*>(w)) {
      int size = l->ScreenFontSize();
      Rect box = TextRect(*l);
      Color color = l->color;
      color.a *= fade;
      canvas.DrawBlockWithShadow(box.x, h - box.y - box.height, l->text, size, l->bold, l->alignment, color,
                                 l->shadowColor);
    }
  }
}

void Display::DrawOverlays() {
  Impl& m = *impl_;
  // Holding the shared pointer keeps the menu focus alive until this method returns.
  const std::shared_ptr<const MenuFocus> menuFocus = lists_.GetMenuFocus();
  const bool focus = menuFocus && menuFocus->Focused() != nullptr && menuFocus->MenusUp();
  if (lists_.Overlays().empty() && !focus && !debugShown_) return;
  SdlCanvas canvas(m.renderer, *m.text, m.width, m.height);
  // A copy, so an overlay that adds or removes overlays while drawing does not disturb the loop.
  std::vector<Overlay*> overlays = lists_.Overlays();
  for (Overlay* o : overlays) o->DrawOverlay(canvas);
  if (focus) menuFocus->Draw(canvas, m.height);
  if (debugShown_) {
    DebugOverlay::Numbers n;
    n.frameMs = frameMs_;
    // The callback fills in its figures first; the counts of meshes, triangles and widgets are
    // then overwritten with the display's own.
    if (overlayFigures_) overlayFigures_(n);
    n.meshes = world_.GetStats().meshes;
    n.triangles = world_.GetStats().trianglesDrawn;
    n.widgets = static_cast<int>(lists_.WidgetsInDrawOrder().size());
    debug_->Set(n);
    debug_->DrawOverlay(canvas);
  }
}

bool Display::Capture(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  Impl& m = *impl_;
  if (!m.renderer) return false;
  // Draws a new frame, which also counts in framesDrawn_, and reads it back without presenting it;
  // after a present the contents of SDL's back buffer are no longer defined.
  DrawFrame();
  width = m.width;
  height = m.height;
  // The cast comes first so that the whole product is computed as size_t and not as int.
  rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
  return SDL_RenderReadPixels(m.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) == 0;
}

bool Display::SaveScreenshot(const std::filesystem::path& path) {
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  if (!Capture(px, w, h)) {
    rt_.Log().Warning("screenshot: nothing to draw with, " + path.string() + " not written");
    return false;
  }
  // The surface borrows the pixels without copying them, so px has to outlive it; freeing the
  // surface leaves px alone.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  bool ok = s && IMG_SavePNG(s, path.string().c_str()) == 0;
  if (s) SDL_FreeSurface(s);
  if (!ok)
    rt_.Log().Warning("screenshot: cannot write " + path.string() + ": " + IMG_GetError());
  else
    rt_.Log().Info("screenshot: wrote " + path.string());
  return ok;
}

}  // namespace fl
