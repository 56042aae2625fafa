/*
 * Draws a sky backdrop back to front from cached SDL textures: gradient, then clouds, then scenery
 * layers. Paint works out the layers' geometry first and hands it to Prepare, which tests each
 * cached picture against the inputs it was made from, paints the outdated ones into plain memory
 * on worker threads and uploads them on the calling thread. The drawing steps then mostly just
 * copy textures, but they repeat the same test, so a picture that could not be made is tried again
 * there; soft hill bands are made there in the first place. The functions that make a picture
 * store the very values that the matching stale tests compare, so a new input has to be added to
 * both.
 */
#include "platform/render/SkyPainter.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "platform/render/SkyScenery.h"
#include "platform/render/SkyWorkers.h"

namespace fl {

// The header spells the format as a plain number so that it can do without SDL's headers; the
// build stops here if the two ever differ.
static_assert(SkyPainter::kArgb8888 == SDL_PIXELFORMAT_ARGB8888);

namespace {
// Clamping comes first so that the cast stays within a byte, and the added half rounds to nearest:
// 0.5 gives 128, and 1.2 is clamped to 1 and gives 255.
Uint8 Byte(float v) { return static_cast<Uint8>(Clamp01(v) * 255.0f + 0.5f); }
Uint32 Argb(const Color& c, Uint8 alpha) {
  return (static_cast<Uint32>(alpha) << 24) | (static_cast<Uint32>(Byte(c.r)) << 16) |
         (static_cast<Uint32>(Byte(c.g)) << 8) | Byte(c.b);
}

// Whether the renderer's textures are its own pixels (SDL's software renderer): opaque pictures
// are then painted or converted straight into them, not copied there once more. (Other
// renderers keep a copy of a streaming texture's pixels for as long as it lives; and the
// software renderer keeps blended pictures it is given once run-length encoded, which copies
// their clear parts faster, so those are still given once.)
bool PaintsIntoTextures(SDL_Renderer* renderer) {
  // A failed query counts as "not software", which sends callers down the static texture route
  // that works with either kind of renderer.
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(renderer, &info) == 0 && info.name && std::string_view(info.name) == "software";
}

// ARGB rows `width` pixels wide, `pitch` pixels apart, as a texture in `format` (4 bytes a
// pixel).
SDL_Texture* UploadRows(SDL_Renderer* renderer, const Uint32* argb, int width, int rows, int pitch,
                        Uint32 format, SDL_BlendMode mode) {
  if (mode == SDL_BLENDMODE_NONE && PaintsIntoTextures(renderer)) {
    SDL_Texture* t = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, width, rows);
    void* to = nullptr;
    int toPitch = 0;
    // If the texture cannot be created or locked, it is dropped and the static route below is
    // tried instead.
    if (t && SDL_LockTexture(t, nullptr, &to, &toPitch) == 0) {
      // `pitch` counts pixels while SDL wants bytes, hence the factor of 4; `toPitch` is already
      // in bytes and may be wider than the row.
      SDL_ConvertPixels(width, rows, SDL_PIXELFORMAT_ARGB8888, argb, pitch * 4, format, to, toPitch);
      SDL_UnlockTexture(t);
      SDL_SetTextureBlendMode(t, mode);
      return t;
    }
    if (t) SDL_DestroyTexture(t);
  }
  SDL_Texture* t = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, width, rows);
  if (!t) return nullptr;
  if (format == SDL_PIXELFORMAT_ARGB8888) {
    SDL_UpdateTexture(t, nullptr, argb, pitch * 4);
  } else {
    // The converted copy is packed tightly, so its rows are width * 4 bytes apart whatever the
    // source's pitch was.
    std::vector<Uint32> px(static_cast<std::size_t>(width) * static_cast<std::size_t>(rows));
    SDL_ConvertPixels(width, rows, SDL_PIXELFORMAT_ARGB8888, argb, pitch * 4, format, px.data(), width * 4);
    SDL_UpdateTexture(t, nullptr, px.data(), width * 4);
  }
  SDL_SetTextureBlendMode(t, mode);
  return t;
}

}  // namespace

// A thread count of zero or less selects SkyWorkers::Count().
SkyPainter::SkyPainter(SDL_Renderer* renderer, std::uint32_t opaqueFormat, int threads)
    : renderer_(renderer),
      opaqueFormat_(opaqueFormat),
      threads_(threads > 0 ? threads : SkyWorkers::Count()) {}

// SDL frees a renderer's textures together with the renderer, so the painter has to be destroyed
// before it.
SkyPainter::~SkyPainter() {
  if (gradient_) SDL_DestroyTexture(gradient_);
  for (Band& b : bands_) {
    if (b.texture) SDL_DestroyTexture(b.texture);
    if (b.solid) SDL_DestroyTexture(b.solid);
  }
  for (CloudPicture& c : clouds_)
    if (c.texture) SDL_DestroyTexture(c.texture);
}

void SkyPainter::Paint(const SkyBackdrop* sky, const Color& background, const CameraProjection& view,
                       double time) {
  if (!sky) {
    // Without a sky the whole target is cleared and no cached picture is touched, so they can be
    // used again when the sky returns.
    SDL_SetRenderDrawColor(renderer_, Byte(background.r), Byte(background.g), Byte(background.b), 255);
    SDL_RenderClear(renderer_);
    return;
  }
  // Pixels per world unit on the plane of play, so a layer scrolls at a known fraction of the
  // ground's speed.
  const float ppu = view.focalPixels / std::max(1.0f, std::fabs(view.eye.z));
  // This array and bands_ both hold kMaxHillLayers entries, so LayerCount() has to stay within
  // that. Layer 0 is drawn first and is thus the farthest.
  SkyBackdrop::HillLayer layers[SkyBackdrop::kMaxHillLayers];
  const int n = sky->LayerCount();
  for (int i = 0; i < n; ++i) layers[i] = sky->Layer(i, view.height, view.eye, ppu);
  // Each layer is solid below its band, so what lies under a layer's solid part is never
  // seen: the gradient and each farther layer's fill stop there.
  const float h = static_cast<float>(view.height);
  // Has to come before the drawing steps: they would otherwise paint each outdated picture one
  // after another instead of all of them sharing the workers. The same `layers` are used for both,
  // so the tests agree.
  Prepare(*sky, view, ppu, time, layers, n);
  PaintGradient(*sky, view.width, view.height, n > 0 ? SolidTop(layers[0], view.height) : h);
  PaintClouds(*sky, view, ppu, time);
  for (int i = 0; i < n; ++i)
    PaintLayer(*sky, i, layers[i], view.width, view.height,
               i + 1 < n ? SolidTop(layers[i + 1], view.height) : h);
}

// The band height must be the same formula as in MakeBand and Prepare, or the fill would leave a
// gap or cut into the band. With height 720, base 100 and amplitude 40.2 the band is 42 rows high,
// starts at 578 and ends at 620, where the solid part begins.
float SkyPainter::SolidTop(const SkyBackdrop::HillLayer& layer, int height) {
  const float bandHeight = static_cast<float>(std::max(1, static_cast<int>(std::ceil(layer.amplitude)) + 1));
  float bandTop = static_cast<float>(height) - (layer.base + bandHeight);
  // std::round and the std::lround in PaintLayer round halves the same way, so the fill meets the
  // copied band exactly.
  if (layer.kind != SkyLayerKind::Hills) bandTop = std::round(bandTop);  // copied at whole pixels
  return std::clamp(bandTop + bandHeight, 0.0f, static_cast<float>(height));
}

bool SkyPainter::GradientStale(const SkyBackdrop& sky, int width, int height) const {
  // Clamped just as MakeGradient stores it; comparing the raw count would make a sky with more
  // than kMaxStars stars look stale every frame.
  const int stars = std::clamp(sky.stars, 0, SkyBackdrop::kMaxStars);
  return !gradient_ || gradientWidth_ != width || gradientHeight_ != height ||
         !(gradientTop_ == sky.topColor) || !(gradientBottom_ == sky.bottomColor) ||
         gradientStars_ != stars || gradientMoon_ != sky.moon || gradientSeed_ != sky.seed;
}

// Called with either a locked texture's memory or a temporary buffer, so rows are stepped by
// `pitch` and not by `width`.
void SkyPainter::GradientPixels(const SkyBackdrop& sky, int width, int height, std::uint32_t* px,
                                int pitch) const {
  const int stars = std::clamp(sky.stars, 0, SkyBackdrop::kMaxStars);
  const std::size_t row = static_cast<std::size_t>(pitch);
  const Uint32 format = opaqueFormat_;
  if (stars == 0 && !sky.moon) {
    // A plain gradient: rows of one colour, quicker made than painted shapes.
    const int bands = std::min(height, 4 * threads_);
    SkyWorkers::Run(
        bands,
        [&](int k) {
          // Each band ends at the row where the next begins, so no row is missed or painted twice:
          // 720 rows in 16 bands put rows 45 to 89 in band 1. Taking at most `height` bands keeps
          // them from being empty.
          for (int y = height * k / bands; y < height * (k + 1) / bands; ++y) {
            // Dividing by height - 1 gives the last row exactly the bottom colour; a picture one
            // row high takes the top colour instead of dividing by zero.
            float t = height > 1 ? static_cast<float>(y) / static_cast<float>(height - 1) : 0;
            Uint32 c = Argb(Color::Lerp(sky.topColor, sky.bottomColor, t), 255);
            // One pixel is converted and then repeated, since the whole row has the same colour.
            if (format != SDL_PIXELFORMAT_ARGB8888) {
              Uint32 converted = c;
              SDL_ConvertPixels(1, 1, SDL_PIXELFORMAT_ARGB8888, &c, 4, format, &converted, 4);
              c = converted;
            }
            std::fill_n(px + static_cast<std::size_t>(y) * row, width, c);
          }
        },
        threads_);
    return;
  }
  // An intermediate ARGB picture is needed just when the target format differs. It is not cleared,
  // so the parts together have to cover every column.
  std::unique_ptr<std::uint32_t[]> argb(
      format == SDL_PIXELFORMAT_ARGB8888
          ? nullptr
          : new std::uint32_t[static_cast<std::size_t>(width) * static_cast<std::size_t>(height)]);
  SkyWorkers::Run(
      SkyScenery::PartsOf(width),
      [&](int k) {
        SkyStrip part = SkyStrip::Window(width, height, false, k * SkyScenery::kPartColumns,
                                         (k + 1) * SkyScenery::kPartColumns);
        SkyScenery::SkyColumns(part, sky.topColor, sky.bottomColor, stars, sky.moon, sky.seed);
        if (!argb) {
          part.ArgbInto(px, pitch);
          return;
        }
        part.ArgbInto(argb.get());
        const int first = part.FirstColumn();
        // Each part converts its own columns alone, so workers share both buffers without locking.
        // The rows are `width` pixels apart in the source but `pitch` apart in the target.
        SDL_ConvertPixels(part.EndColumn() - first, height, SDL_PIXELFORMAT_ARGB8888, argb.get() + first,
                          width * 4, format, px + first, pitch * 4);
      },
      threads_);
}

void SkyPainter::MakeGradient(const SkyBackdrop& sky, int width, int height) {
  if (gradient_) SDL_DestroyTexture(gradient_);
  // Cleared before the new texture is made, so that a failure leaves null, which GradientStale
  // reports as stale and PaintGradient skips.
  gradient_ = nullptr;
  const bool direct = PaintsIntoTextures(renderer_);
  gradient_ =
      SDL_CreateTexture(renderer_, opaqueFormat_,
                        direct ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, width, height);
  if (!gradient_) return;
  void* pixels = nullptr;
  int pitch = 0;
  // The painting code addresses rows in whole 32-bit pixels, so a byte pitch that is no multiple
  // of 4 cannot be used directly.
  if (direct && SDL_LockTexture(gradient_, nullptr, &pixels, &pitch) == 0 && pitch % 4 == 0) {
    GradientPixels(sky, width, height, static_cast<std::uint32_t*>(pixels), pitch / 4);
    SDL_UnlockTexture(gradient_);
  } else {
    // `pixels` is set here if the lock worked but the pitch did not suit; the texture must be
    // unlocked before it is updated from the temporary buffer.
    if (pixels) SDL_UnlockTexture(gradient_);
    std::vector<std::uint32_t> px(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    GradientPixels(sky, width, height, px.data(), width);
    SDL_UpdateTexture(gradient_, nullptr, px.data(), width * 4);
  }
  SDL_SetTextureBlendMode(gradient_, SDL_BLENDMODE_NONE);
  gradientWidth_ = width;
  gradientHeight_ = height;
  gradientTop_ = sky.topColor;
  gradientBottom_ = sky.bottomColor;
  gradientStars_ = std::clamp(sky.stars, 0, SkyBackdrop::kMaxStars);
  gradientMoon_ = sky.moon;
  gradientSeed_ = sky.seed;
}

void SkyPainter::PaintGradient(const SkyBackdrop& sky, int width, int height, float bottom) {
  if (GradientStale(sky, width, height)) MakeGradient(sky, width, height);
  if (!gradient_) return;
  // One row more than needed is copied, so that rounding leaves no gap above the first layer's
  // solid part: a bottom of 412.3 gives 414 rows. The clamp keeps the rectangle inside the
  // texture.
  const int rows = std::clamp(static_cast<int>(std::ceil(bottom)) + 1, 0, height);
  const SDL_Rect part{0, 0, width, rows};
  if (rows > 0) SDL_RenderCopy(renderer_, gradient_, &part, &part);
}

// The position is left out on purpose: drifting moves the copy and needs no new picture. A change
// of alpha does need one, as it is part of the tint.
bool SkyPainter::CloudStale(const CloudPicture& p, const SkyBackdrop::Cloud& c, const Color& tint, int seed) {
  return !p.texture || p.width != c.width || p.height != c.height || p.shape != c.shape || p.seed != seed ||
         !(p.tint == tint);
}

// Works on its arguments alone and makes no renderer calls, which is what lets Prepare run it on
// worker threads. Adding the index to the seed gives clouds of the same shape and size different
// seeds.
SkyPainter::CloudPixels SkyPainter::PaintCloud(const SkyBackdrop& sky, int index, const SkyBackdrop::Cloud& c,
                                               const Color& tint) {
  // The colour and alpha go into the picture itself: a copy that the renderer has to
  // modulate costs it several times a plain blended copy.
  SkyStrip picture = SkyScenery::Cloud(c.shape, c.width, c.height, sky.seed + index);
  picture.Tint(tint);
  CloudPixels out;
  out.argb = picture.Argb();
  // Only the part with something in it is copied: blending clear pixels costs as much.
  int x0 = picture.Width(), x1 = 0, y0 = picture.Height(), y1 = 0;
  // The box starts inside out and its far edges are exclusive. A picture with nothing in it
  // therefore gives negative sizes, which the clamps below turn into 0. A pixel counts once its
  // coverage would round to at least 1 of 255.
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x)
      if (picture.Coverage(x, y) * 255.0f >= 0.5f) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x + 1);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y + 1);
      }
  out.usedX = x0;
  // Strip rows count from the bottom. In a picture 40 high with rows 5 to 29 in use, y1 is 30, so
  // the used part starts at texture row 10 and is 25 rows high.
  out.usedY = picture.Height() - y1;  // texture rows run from the top
  out.usedWidth = std::max(0, x1 - x0);
  out.usedHeight = std::max(0, y1 - y0);
  return out;
}

void SkyPainter::MakeCloud(CloudPicture& p, const SkyBackdrop::Cloud& c, const Color& tint, int seed,
                           const CloudPixels& pixels) {
  if (p.texture) SDL_DestroyTexture(p.texture);
  // Resetting the whole record first means that a failed upload leaves a null texture and
  // CloudStale asks for the picture again.
  p = {};
  // SDL refuses textures without width or height, hence the minimum of 1; `pixels` must hold that
  // many pixels. The sizes stored below stay unclamped, because CloudStale compares them with the
  // cloud's own.
  p.texture = UploadRows(renderer_, pixels.argb.data(), std::max(1, c.width), std::max(1, c.height),
                         std::max(1, c.width), SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_BLEND);
  if (!p.texture) return;
  p.usedX = pixels.usedX;
  p.usedY = pixels.usedY;
  p.usedWidth = pixels.usedWidth;
  p.usedHeight = pixels.usedHeight;
  p.width = c.width;
  p.height = c.height;
  p.shape = c.shape;
  p.seed = seed;
  p.tint = tint;
}

void SkyPainter::PaintClouds(const SkyBackdrop& sky, const CameraProjection& view, float ppu, double time) {
  for (int i = 0; i < sky.CloudCount(); ++i) {
    // CloudAt gets the same arguments as in Prepare, `time` included, so the cloud matches the
    // picture prepared for it.
    const SkyBackdrop::Cloud c = sky.CloudAt(i, time, view.width, view.height, view.eye, ppu);
    const Color tint{sky.cloudColor.r, sky.cloudColor.g, sky.cloudColor.b, c.alpha};
    CloudPicture& p = clouds_[i];
    // Paints on the calling thread, as a second attempt after Prepare's upload failed.
    if (CloudStale(p, c, tint, sky.seed)) MakeCloud(p, c, tint, sky.seed, PaintCloud(sky, i, c, tint));
    if (!p.texture) continue;
    if (c.x >= static_cast<float>(view.width) || c.x + static_cast<float>(c.width) <= 0) continue;
    // Whole pixels: the picture is copied as it is, not resampled.
    if (p.usedWidth == 0 || p.usedHeight == 0) continue;
    const SDL_Rect src{p.usedX, p.usedY, p.usedWidth, p.usedHeight};
    // The position is rounded before the used offset is added, so the trimmed part lands where it
    // would in the full picture: x 100.6 with usedX 12 is drawn at 113.
    const SDL_Rect dst{static_cast<int>(std::lround(c.x)) + p.usedX,
                       static_cast<int>(std::lround(c.y)) + p.usedY, p.usedWidth, p.usedHeight};
    SDL_RenderCopy(renderer_, p.texture, &src, &dst);
  }
}

// Shared by the painting and by the fill colour in MakePeriodicBand, so both derive from the same
// look. The seed differs from layer to layer: sky seed 2 gives 62 for layer 0 and 63 for layer 1.
SkyScenery::Look SkyPainter::BandLook(const SkyBackdrop& sky, int index,
                                      const SkyBackdrop::HillLayer& layer) {
  return {sky.Style(), layer.kind, sky.seed * 31 + index, layer.color, layer.accent};
}

// Sizes all the arrays up front, so that parts painted at the same time write to their own
// elements and nothing is reallocated. `argb` points into the heap block held by `own`, so it
// stays valid when the record is moved.
SkyPainter::BandPixels SkyPainter::StartBand(int width, int height) const {
  BandPixels out;
  out.width = width;
  out.height = height;
  out.own.reset(new std::uint32_t[static_cast<std::size_t>(width) * static_cast<std::size_t>(height)]);
  out.argb = out.own.get();
  out.pitch = width;
  out.tops.assign(static_cast<std::size_t>(width), 0);
  out.solidRows.assign(static_cast<std::size_t>(SkyScenery::PartsOf(width)), 0);
  return out;
}

// Runs on several workers with the same `out`: part k writes its own columns of pixels and `tops`,
// and entry k of `solidRows`.
void SkyPainter::PaintBandPart(const SkyScenery::Look& look, int k, float unit, BandPixels& out) {
  SkyStrip part = SkyStrip::Window(out.width, out.height, true, k * SkyScenery::kPartColumns,
                                   (k + 1) * SkyScenery::kPartColumns);
  SkyScenery::PaintColumns(look, part, unit);
  part.ArgbInto(out.argb, out.pitch);
  for (int x = part.FirstColumn(); x < part.EndColumn(); ++x)
    out.tops[static_cast<std::size_t>(x)] = part.TopOf(x);
  out.solidRows[static_cast<std::size_t>(k)] = part.SolidRows();
}

bool SkyPainter::MakePeriodicBand(Band& b, const SkyBackdrop& sky, int index,
                                  const SkyBackdrop::HillLayer& layer, int width, int height,
                                  const BandPixels& pixels) {
  // With `paint` false this frees the old textures and records the inputs, without coming back
  // here; it resets the whole band, so it has to precede the assignments below.
  MakeBand(b, sky, index, layer, width, height, false);
  b.width = SkyScenery::PeriodFor(width, height);
  b.fill = SkyScenery::GroundColor(BandLook(sky, index, layer));
  // A row is copied unblended across the whole period, so it must be solid in every part: the
  // lowest count decides.
  b.solidRows = *std::min_element(pixels.solidRows.begin(), pixels.solidRows.end());
  for (int x0 = 0; x0 < b.width; x0 += kTile) {
    // Starting at the solid rows keeps a tile's top from falling below them. With 20 solid rows
    // and scenery up to 35, PaintLayer copies 15 rows of the tile; a tile that stays at 20 is
    // skipped.
    int top = b.solidRows;
    for (int x = x0; x < std::min(b.width, x0 + kTile); ++x)
      top = std::max(top, pixels.tops[static_cast<std::size_t>(x)]);
    b.tileTops.push_back(top);
  }
  const std::uint32_t* px = pixels.argb;
  // Picture rows run from the top, so this is also the first solid row: a band 60 high with 20
  // solid rows has them from row 40 on.
  const int soft = b.height - b.solidRows;
  if (b.solidRows > 0)
    b.solid =
        UploadRows(renderer_, px + static_cast<std::size_t>(soft) * static_cast<std::size_t>(pixels.pitch),
                   b.width, b.solidRows, pixels.pitch, opaqueFormat_, SDL_BLENDMODE_NONE);
  b.texture = UploadRows(renderer_, px, b.width, b.height, pixels.pitch, SDL_PIXELFORMAT_ARGB8888,
                         SDL_BLENDMODE_BLEND);
  return b.texture != nullptr && (b.solidRows == 0 || b.solid != nullptr);
}

bool SkyPainter::BandStale(const Band& b, const SkyBackdrop& sky, const SkyBackdrop::HillLayer& layer,
                           int width, int height) const {
  const bool periodic = layer.kind != SkyLayerKind::Hills;
  bool stale = !b.texture || b.periodic != periodic || b.seed != sky.seed || b.screenWidth != width ||
               b.screenHeight != height || b.amplitude != layer.amplitude || !(b.color == layer.color) ||
               b.kind != layer.kind;
  // Scrolling does not age a styled band, since its period repeats at any shift. The layer's base
  // is not compared for either sort, as it just moves the copy up or down.
  if (periodic) return stale || b.style != sky.Style() || !(b.accent == layer.accent);
  // A soft hill band holds one stretch of the skyline with a margin on both sides; it must be
  // remade once the scroll since then exceeds that margin, before its edge comes into view.
  return stale || b.wavelength != layer.wavelength ||
         std::fabs(layer.shift - b.shift0) > static_cast<float>(b.margin);
}

void SkyPainter::Prepare(const SkyBackdrop& sky, const CameraProjection& view, float ppu, double time,
                         const SkyBackdrop::HillLayer* layers, int count) {
  // The styled layers' bands, in parts, and the clouds: all on the workers at once.
  struct NewBand {
    int index;
    SkyScenery::Look look;
    BandPixels pixels;
  };
  std::vector<NewBand> bands;
  bands.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const SkyBackdrop::HillLayer& l = layers[i];
    // Soft hills are left to PaintLayer, which makes their band on the calling thread when it is
    // stale.
    if (l.kind == SkyLayerKind::Hills || !BandStale(bands_[i], sky, l, view.width, view.height)) continue;
    bands.push_back({i, BandLook(sky, i, l),
                     StartBand(SkyScenery::PeriodFor(view.width, view.height),
                               std::max(1, static_cast<int>(std::ceil(l.amplitude)) + 1))});
  }
  struct NewCloud {
    int index;
    SkyBackdrop::Cloud cloud;
    Color tint;
    CloudPixels pixels;
  };
  std::vector<NewCloud> clouds;
  for (int i = 0; i < sky.CloudCount(); ++i) {
    const SkyBackdrop::Cloud c = sky.CloudAt(i, time, view.width, view.height, view.eye, ppu);
    const Color tint{sky.cloudColor.r, sky.cloudColor.g, sky.cloudColor.b, c.alpha};
    if (CloudStale(clouds_[i], c, tint, sky.seed)) clouds.push_back({i, c, tint, {}});
  }
  struct Job {
    NewBand* band;
    int part;
    NewCloud* cloud;
  };
  // Each job sets one of the two pointers: a band is split into parts, a cloud is a single job.
  // The pointers refer to elements of `bands` and `clouds`, so neither vector may grow from here
  // on.
  std::vector<Job> jobs;
  for (NewBand& b : bands)
    for (int k = 0; k < SkyScenery::PartsOf(b.pixels.width); ++k) jobs.push_back({&b, k, nullptr});
  for (NewCloud& c : clouds) jobs.push_back({nullptr, 0, &c});
  // Scenery is scaled to the screen height, 1 at 720 rows and 1.5 at 1080; MakeBand has to use the
  // same scale.
  const float unit = static_cast<float>(view.height) / 720.0f;
  // The jobs write into local records, and the uploads below read them straight away, so this
  // relies on Run returning after the last job is done.
  SkyWorkers::Run(
      static_cast<int>(jobs.size()),
      [&](int j) {
        const Job& job = jobs[static_cast<std::size_t>(j)];
        if (job.band) PaintBandPart(job.band->look, job.part, unit, job.band->pixels);
        if (job.cloud)
          job.cloud->pixels = PaintCloud(sky, job.cloud->index, job.cloud->cloud, job.cloud->tint);
      },
      threads_);
  // Textures are made here and not in the jobs, because SDL's renderer is to be used from its own
  // thread.
  for (NewBand& b : bands)
    MakePeriodicBand(bands_[b.index], sky, b.index, layers[b.index], view.width, view.height, b.pixels);
  for (NewCloud& c : clouds) MakeCloud(clouds_[c.index], c.cloud, c.tint, sky.seed, c.pixels);
  // The gradient, in bands of rows (or parts of columns, with stars) on the workers in turn.
  if (GradientStale(sky, view.width, view.height)) MakeGradient(sky, view.width, view.height);
}

bool SkyPainter::MakeBand(Band& b, const SkyBackdrop& sky, int index, const SkyBackdrop::HillLayer& layer,
                          int width, int height, bool paint) {
  if (b.texture) SDL_DestroyTexture(b.texture);
  if (b.solid) SDL_DestroyTexture(b.solid);
  // From here until a texture is made the band counts as stale, so a failure further down leads to
  // another attempt at the next check.
  b = {};
  b.periodic = layer.kind != SkyLayerKind::Hills;
  // Must match the heights in SolidTop and Prepare; MakePeriodicBand reads this many rows from
  // pixels that were sized there.
  b.height = std::max(1, static_cast<int>(std::ceil(layer.amplitude)) + 1);
  b.shift0 = layer.shift;
  b.seed = sky.seed;
  b.screenWidth = width;
  b.screenHeight = height;
  b.amplitude = layer.amplitude;
  b.wavelength = layer.wavelength;
  b.style = sky.Style();
  b.kind = layer.kind;
  b.color = layer.color;
  b.accent = layer.accent;
  b.fill = layer.color;
  if (!paint) return true;
  if (b.periodic) {
    const SkyScenery::Look look = BandLook(sky, index, layer);
    BandPixels pixels = StartBand(SkyScenery::PeriodFor(width, height), b.height);
    SkyWorkers::Run(
        SkyScenery::PartsOf(pixels.width),
        [&](int k) { PaintBandPart(look, k, static_cast<float>(height) / 720.0f, pixels); }, threads_);
    return MakePeriodicBand(b, sky, index, layer, width, height, pixels);
  }
  // Half a screen to either side: for a width of 1280 the margin is 640 and the band 2560 wide, so
  // the layer can scroll 640 pixels each way before it is remade.
  b.margin = width / 2;
  b.width = width + 2 * b.margin;
  b.texture =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, b.width, b.height);
  if (!b.texture) return false;
  std::vector<Uint32> px(static_cast<std::size_t>(b.width) * b.height);
  for (int x = 0; x < b.width; ++x) {
    float top = sky.HillTop(layer, index, static_cast<float>(x - b.margin));
    for (int y = 0; y < b.height; ++y) {
      // Coverage of the pixel below the silhouette gives the hills a soft edge.
      float above = static_cast<float>(b.height - 1 - y);
      // Rows wholly under the skyline get 1, those over it 0, and the one it crosses a fraction:
      // in a band 42 high with a top of 31.4, row 11 is solid, row 10 gets 0.4 and row 9 is clear.
      float cover = Clamp01(top - above);
      px[static_cast<std::size_t>(y) * b.width + x] = Argb(layer.color, Byte(cover));
    }
  }
  SDL_UpdateTexture(b.texture, nullptr, px.data(), b.width * 4);
  SDL_SetTextureBlendMode(b.texture, SDL_BLENDMODE_BLEND);
  return true;
}

void SkyPainter::PaintLayer(const SkyBackdrop& sky, int index, const SkyBackdrop::HillLayer& layer, int width,
                            int height, float fillBottom) {
  Band& b = bands_[index];
  const bool periodic = layer.kind != SkyLayerKind::Hills;
  const bool stale = BandStale(b, sky, layer, width, height);
  // If the band cannot be made, the whole layer is left out for this frame, its solid fill
  // included.
  if (stale && !MakeBand(b, sky, index, layer, width, height)) return;

  const float h = static_cast<float>(height);
  const float bandTop = h - (layer.base + static_cast<float>(b.height));
  if (periodic) {
    // One period, then the next beside it while the first has not reached the right edge. The
    // rows that are solid all along are copied without blending, which is quicker.
    float x0 = -std::fmod(layer.shift, static_cast<float>(b.width));
    // fmod keeps the sign of the shift, so a negative one would leave a gap at the left. With a
    // period of 1000, shift 250 starts at -250, and shift -250 gives 250, moved back to -750.
    if (x0 > 0) x0 -= static_cast<float>(b.width);
    const int top = static_cast<int>(std::lround(bandTop));
    const int soft = b.height - b.solidRows;
    for (float x = x0; x < static_cast<float>(width); x += static_cast<float>(b.width)) {
      const int left = static_cast<int>(std::lround(x));
      for (std::size_t k = 0; k < b.tileTops.size(); ++k) {
        const int x0 = static_cast<int>(k) * kTile, w = std::min(kTile, b.width - x0);
        const int rows = b.tileTops[k] - b.solidRows;
        // Skips tiles with nothing above the solid rows and those wholly off either side of the
        // screen.
        if (rows <= 0 || left + x0 >= width || left + x0 + w <= 0) continue;
        // The copied rows end where the solid ones begin. With `soft` 40 and 15 rows, picture rows
        // 25 to 39 go to the same offsets below `top`.
        const SDL_Rect src{x0, soft - rows, w, rows}, dst{left + x0, top + soft - rows, w, rows};
        SDL_RenderCopy(renderer_, b.texture, &src, &dst);
      }
      if (b.solid) {
        const SDL_Rect dst{left, top + soft, b.width, b.solidRows};
        SDL_RenderCopy(renderer_, b.solid, nullptr, &dst);
      }
    }
  } else {
    // A growing shift moves the band left. At the limit of 640 with a screen 1280 wide it starts
    // at -1280 and ends at 1280, just reaching the right edge; at -640 it starts at 0.
    SDL_FRect dst{-static_cast<float>(b.margin) - (layer.shift - b.shift0), bandTop,
                  static_cast<float>(b.width), static_cast<float>(b.height)};
    SDL_RenderCopyF(renderer_, b.texture, nullptr, &dst);
  }
  // Below the band the layer is solid, down to where a nearer layer is solid in its turn.
  const float solidTop = SolidTop(layer, height);
  // One row of overlap hides rounding gaps; the nearer layer is drawn later and covers it. A
  // fillBottom of 500.2 gives 502.
  const float solidBottom = std::min(h, std::ceil(fillBottom) + 1);
  if (solidTop < solidBottom) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Byte(b.fill.r), Byte(b.fill.g), Byte(b.fill.b), 255);
    // floor_ is borrowed, so the vector passed to SetFloor has to stay alive while painting. It
    // should span the screen's width, because columns past its end get no fill.
    if (floor_ && floorColumn_ > 0 && !floor_->empty()) {
      // Column by column, only down to where the ground covers the screen.
      for (std::size_t k = 0; k < floor_->size(); ++k) {
        const float bottom = std::min(solidBottom, (*floor_)[k]);
        // The ground already covers this column from above the layer's solid part, so there is
        // nothing to fill.
        if (bottom <= solidTop) continue;
        const float x = static_cast<float>(k) * static_cast<float>(floorColumn_);
        // The last column is cut off at the screen's edge: with columns of 100 on a width of 1280,
        // the one at 1200 is 80 wide.
        SDL_FRect fill{x, solidTop, std::min(static_cast<float>(floorColumn_), static_cast<float>(width) - x),
                       bottom - solidTop};
        SDL_RenderFillRectF(renderer_, &fill);
      }
    } else {
      SDL_FRect fill{0, solidTop, static_cast<float>(width), solidBottom - solidTop};
      SDL_RenderFillRectF(renderer_, &fill);
    }
  }
}

}  // namespace fl
