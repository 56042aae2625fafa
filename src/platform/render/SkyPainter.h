#pragma once
// Paints the sky behind the world: the gradient (with its stars and moon) from a picture made
// once per size and colours, then the clouds, each a small picture of its own made once and
// copied where the wind has taken it, then each layer of scenery. A styled layer is one
// seamless period of its row, made once and copied side by side as it scrolls; the soft hills
// are a band picture made again only when the layer has scrolled past the band's margin.
// Copying pictures is what the software renderer does fastest; filling the screen with shaded
// triangles every frame cost it too much. The pictures a frame needs anew (a new sky's, or a
// new screen size's) are all painted before any is drawn, in parts on the sky's worker threads
// at once, then handed to the renderer on the drawing thread: the first frame waits for them.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/CameraProjection.h"
#include "platform/render/SkyBackdrop.h"
#include "platform/render/SkyScenery.h"
#include "platform/render/SkyStrip.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace fl {

class SkyPainter {
 public:
  static constexpr int kTile = 96;
  static constexpr std::uint32_t kArgb8888 = 0x16362004;  // SDL_PIXELFORMAT_ARGB8888

  // `opaqueFormat`: the pixel format that the renderer copies unblended pictures fastest in (its
  // drawing target's); the gradient and the layers' solid rows are kept in it.
  // `threads`: how many threads paint new pictures (SkyWorkers::Count() by default).
  explicit SkyPainter(SDL_Renderer* renderer, std::uint32_t opaqueFormat = kArgb8888, int threads = 0);
  ~SkyPainter();
  SkyPainter(const SkyPainter&) = delete;
  SkyPainter& operator=(const SkyPainter&) = delete;

  // The backdrop of a sky at game time `time` (the clouds drift with it), or the plain
  // background colour without one.
  void Paint(const SkyBackdrop* sky, const Color& background, const CameraProjection& view, double time = 0);
  // Where the world's ground covers the screen from there down, per column columnPixels wide
  // (see GroundFacePainter::Floor): the sky's solid fills stop there. Null: paint it all.
  void SetFloor(const std::vector<float>* floor, int columnPixels) {
    floor_ = floor;
    floorColumn_ = columnPixels;
  }

 private:
  struct Band {
    SDL_Texture* texture = nullptr;
    SDL_Texture* solid = nullptr;  // the solid rows alone, unblended, in the opaque format
    int width = 0, height = 0, margin = 0;
    bool periodic = false;
    int solidRows = 0;  // rows at the bottom that are fully covered all along
    // Above them, the band in columns of kTile pixels, each as high as its scenery reaches:
    // the clear sky over a valley is not copied at all.
    std::vector<int> tileTops;
    float shift0 = 0;  // the layer's scroll when a soft-hill band was made
    // What the band was made from.
    int seed = 0, screenWidth = 0, screenHeight = 0;
    float amplitude = 0, wavelength = 0;
    SkyStyle style = SkyStyle::Hills;
    SkyLayerKind kind = SkyLayerKind::Hills;
    Color color, accent, fill;
  };
  struct CloudPicture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0, shape = 0, seed = 0;
    Color tint;  // the cloud's colour and see-through alpha, painted into the picture
    int usedX = 0, usedY = 0, usedWidth = 0, usedHeight = 0;  // the part not fully clear
  };
  // A new picture painted, waiting to be made a texture.
  struct CloudPixels {
    std::vector<std::uint32_t> argb;
    int usedX = 0, usedY = 0, usedWidth = 0, usedHeight = 0;
  };
  struct BandPixels {
    int width = 0, height = 0;
    // Where the picture is painted, rows `pitch` pixels apart.
    std::uint32_t* argb = nullptr;
    int pitch = 0;
    std::unique_ptr<std::uint32_t[]> own;
    std::vector<int> tops;       // each column's TopOf
    std::vector<int> solidRows;  // each part's SolidRows
  };
  bool GradientStale(const SkyBackdrop& sky, int width, int height) const;
  static bool CloudStale(const CloudPicture& p, const SkyBackdrop::Cloud& c, const Color& tint, int seed);
  bool BandStale(const Band& b, const SkyBackdrop& sky, const SkyBackdrop::HillLayer& layer, int width,
                 int height) const;
  // The gradient's pixels in the opaque format, rows `pitch` pixels apart.
  void GradientPixels(const SkyBackdrop& sky, int width, int height, std::uint32_t* pixels, int pitch) const;
  void MakeGradient(const SkyBackdrop& sky, int width, int height);
  static CloudPixels PaintCloud(const SkyBackdrop& sky, int index, const SkyBackdrop::Cloud& c,
                                const Color& tint);
  void MakeCloud(CloudPicture& p, const SkyBackdrop::Cloud& c, const Color& tint, int seed,
                 const CloudPixels& pixels);
  static SkyScenery::Look BandLook(const SkyBackdrop& sky, int index, const SkyBackdrop::HillLayer& layer);
  // Part k of a styled layer's band into `out` (sized for the band).
  static void PaintBandPart(const SkyScenery::Look& look, int part, float unit, BandPixels& out);
  BandPixels StartBand(int width, int height) const;
  bool MakePeriodicBand(Band& b, const SkyBackdrop& sky, int index, const SkyBackdrop::HillLayer& layer,
                        int width, int height, const BandPixels& pixels);
  // Paints every picture this frame needs anew, on the worker threads, and makes them textures.
  void Prepare(const SkyBackdrop& sky, const CameraProjection& view, float ppu, double time,
               const SkyBackdrop::HillLayer* layers, int count);
  // Where a layer's solid part starts, in pixels from the top of the screen.
  static float SolidTop(const SkyBackdrop::HillLayer& layer, int height);
  // The gradient's rows down to `bottom` (pixels from the top).
  void PaintGradient(const SkyBackdrop& sky, int width, int height, float bottom);
  const std::vector<float>* floor_ = nullptr;
  int floorColumn_ = 1;
  void PaintClouds(const SkyBackdrop& sky, const CameraProjection& view, float ppu, double time);
  // A layer, its solid fill reaching down to `fillBottom` (pixels from the top).
  void PaintLayer(const SkyBackdrop& sky, int index, const SkyBackdrop::HillLayer& layer, int width,
                  int height, float fillBottom);
  // Makes the band anew; without `paint`, only what it was made from (its pictures come next).
  bool MakeBand(Band& b, const SkyBackdrop& sky, int index, const SkyBackdrop::HillLayer& layer, int width,
                int height, bool paint = true);

  SDL_Renderer* renderer_;
  std::uint32_t opaqueFormat_;
  int threads_;
  SDL_Texture* gradient_ = nullptr;
  int gradientWidth_ = 0, gradientHeight_ = 0, gradientStars_ = 0, gradientSeed_ = 0;
  bool gradientMoon_ = false;
  Color gradientTop_, gradientBottom_;
  Band bands_[SkyBackdrop::kMaxHillLayers];
  CloudPicture clouds_[SkyBackdrop::kMaxClouds];
};

}  // namespace fl
