#pragma once
// Paints the sky behind the world: the gradient (with its stars and moon) from a picture made
// once per size and colours, then the clouds, each a small picture of its own made once and
// copied where the wind has taken it, then each layer of scenery. A styled layer is one
// seamless period of its row, made once and copied side by side as it scrolls; the soft hills
// are a band picture made again only when the layer has scrolled past the band's margin.
// Copying pictures is what the software renderer does fastest; filling the screen with shaded
// triangles every frame cost it too much.

#include <cstdint>
#include <vector>

#include "platform/render/CameraProjection.h"
#include "platform/render/SkyBackdrop.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace fl {

class SkyPainter {
 public:
  static constexpr int kTile = 96;
  static constexpr std::uint32_t kArgb8888 = 0x16362004;  // SDL_PIXELFORMAT_ARGB8888

  // `opaqueFormat`: the pixel format that the renderer copies unblended pictures fastest in (its
  // drawing target's); the gradient and the layers' solid rows are kept in it.
  explicit SkyPainter(SDL_Renderer* renderer, std::uint32_t opaqueFormat = kArgb8888)
      : renderer_(renderer), opaqueFormat_(opaqueFormat) {}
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
  bool MakeBand(Band& b, const SkyBackdrop& sky, int index, const SkyBackdrop::HillLayer& layer, int width,
                int height);

  SDL_Renderer* renderer_;
  std::uint32_t opaqueFormat_;
  SDL_Texture* gradient_ = nullptr;
  int gradientWidth_ = 0, gradientHeight_ = 0, gradientStars_ = 0, gradientSeed_ = 0;
  bool gradientMoon_ = false;
  Color gradientTop_, gradientBottom_;
  Band bands_[SkyBackdrop::kMaxHillLayers];
  CloudPicture clouds_[SkyBackdrop::kMaxClouds];
};

}  // namespace fl
