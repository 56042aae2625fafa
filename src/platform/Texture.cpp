/*
 * Makes textures from raw pixels or image files and converts them to and from data-file fields.
 * Whatever the source, the pixels end up as tightly packed RGBA, four bytes each, with neither
 * side above kMaxSide. Field values go through Load, which uses the display's cache when there is
 * a display.
 */
#include "platform/Texture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>

#include "platform/Display.h"
#include "platform/Runtime.h"
#include "platform/TextureCache.h"

namespace fl {

namespace {
bool SizeOk(int width, int height, std::size_t bytes) {
  if (width < 0 || height < 0 || width > Texture::kMaxSide || height > Texture::kMaxSide) return false;
  // The sides are checked first, so no negative number reaches the unsigned product. A 2 by 3
  // image must bring exactly 24 bytes; a size of zero goes with an empty buffer.
  return bytes == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}
}  // namespace

std::shared_ptr<Texture> Texture::FromRgba(int width, int height, std::vector<std::uint8_t> rgba) {
  if (!SizeOk(width, height, rgba.size())) return nullptr;
  std::shared_ptr<Texture> t(new Texture());
  t->width_ = width;
  t->height_ = height;
  t->pixels_ = std::move(rgba);
  return t;
}

std::shared_ptr<Texture> Texture::FromRgba(int width, int height, const std::uint8_t* rgba) {
  // Checked before the byte count is worked out, since that count decides how far the pointer is
  // read.
  if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) return nullptr;
  std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  if (bytes > 0 && !rgba) return nullptr;
  return FromRgba(width, height, std::vector<std::uint8_t>(rgba, rgba + bytes));
}

bool Texture::SetPixels(int width, int height, std::vector<std::uint8_t> rgba) {
  // A refused size leaves the old picture and version in place.
  if (!SizeOk(width, height, rgba.size())) return false;
  width_ = width;
  height_ = height;
  pixels_ = std::move(rgba);
  // The new number lets a holder of the texture notice that the pixels changed.
  ++version_;
  return true;
}

std::shared_ptr<Texture> Texture::LoadFile(const std::filesystem::path& file, std::string* error) {
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  if (!loaded) {
    if (error) *error = file.string() + ": " + IMG_GetError();
    return nullptr;
  }
  // RGBA32 means the bytes lie in the order R, G, B, A on any machine, whatever format the file
  // had.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    if (error) *error = file.string() + ": " + SDL_GetError();
    return nullptr;
  }
  std::shared_ptr<Texture> t;
  if (rgba->w <= kMaxSide && rgba->h <= kMaxSide) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because SDL may pad its rows. With 3 pixels and a pitch of 16, rows start
    // at 0, 16 and 32 in the surface but at 0, 12 and 24 in px.
    for (int y = 0; y < rgba->h; ++y)
      std::memcpy(px.data() + static_cast<std::size_t>(y) * rgba->w * 4,
                  static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                  static_cast<std::size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    t = FromRgba(rgba->w, rgba->h, std::move(px));
  } else if (error) {
    *error = file.string() + ": larger than " + std::to_string(kMaxSide) + " pixels a side";
  }
  SDL_FreeSurface(rgba);
  return t;
}

std::shared_ptr<Texture> Texture::Load(Runtime& rt, const std::string& name, std::string* error) {
  // Without a display, as in some tests, each call loads the file afresh.
  if (Display* d = rt.Module<Display>()) return d->Textures().Get(name, error);
  return TextureCache::LoadUncached(rt.Options().dataDir, name, error);
}

void FieldCodec<TexturePtr>::Set(TexturePtr& m, const Json& v, LoadContext& ctx) {
  if (v.is_null()) {
    m.reset();
    return;
  }
  if (!v.is_string()) detail::FailType(ctx, "a texture name such as \"textures/button.png\"", v);
  std::string error;
  TexturePtr t = Texture::Load(ctx.Rt(), v.get<std::string>(), &error);
  if (!t) ctx.Fail("texture " + error);
  m = std::move(t);
}

Json FieldCodec<TexturePtr>::Get(const TexturePtr& m) {
  if (!m) return nullptr;
  // A texture made from raw pixels has no name, so its size stands in for it: 64 by 32 is written
  // as [64, 32].
  if (m->Name().empty()) return Json::array({m->Width(), m->Height()});
  return m->Name();
}

}  // namespace fl
