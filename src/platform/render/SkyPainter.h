#pragma once
// Paints the sky behind the world: the gradient from a picture made once per size and colours,
// and each layer of hills from a band picture of its silhouette (soft-edged) that is made again
// only when the layer has scrolled past the band's margin. Copying pictures is what the software
// renderer does fastest; filling the screen with shaded triangles every frame cost it too much.

#include "platform/render/CameraProjection.h"
#include "platform/render/SkyBackdrop.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace fl {

class SkyPainter {
 public:
  explicit SkyPainter(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~SkyPainter();
  SkyPainter(const SkyPainter&) = delete;
  SkyPainter& operator=(const SkyPainter&) = delete;

  // The backdrop of a sky, or the plain background colour without one.
  void Paint(const SkyBackdrop* sky, const Color& background, const CameraProjection& view);

 private:
  struct Band {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0, margin = 0;
    float shift0 = 0;  // the layer's scroll when the band was made
    // What the band was made from.
    int seed = 0, screenWidth = 0, screenHeight = 0;
    float amplitude = 0, wavelength = 0;
    Color color;
  };
  void PaintGradient(const SkyBackdrop& sky, int width, int height);
  void PaintLayer(const SkyBackdrop& sky, int index, const SkyBackdrop::HillLayer& layer, int width,
                  int height);

  SDL_Renderer* renderer_;
  SDL_Texture* gradient_ = nullptr;
  int gradientWidth_ = 0, gradientHeight_ = 0;
  Color gradientTop_, gradientBottom_;
  Band bands_[SkyBackdrop::kMaxHillLayers];
};

}  // namespace fl
