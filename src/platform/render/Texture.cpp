#include "platform/render/Texture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "platform/core/DataFile.h"
#include "platform/core/Runtime.h"
#include "platform/render/Display.h"
#include "platform/render/TextureCache.h"

namespace fl {

namespace {
// Largest picture file read: the pixels of the largest accepted texture. No picture of the game
// comes near it; a file past it is no picture worth reading.
constexpr std::size_t kMaxFileBytes = static_cast<std::size_t>(Texture::kMaxSide) * Texture::kMaxSide * 4;

bool SizeOk(int width, int height, std::size_t bytes) {
  if (width < 0 || height < 0 || width > Texture::kMaxSide || height > Texture::kMaxSide) return false;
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
  if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) return nullptr;
  std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  if (bytes > 0 && !rgba) return nullptr;
  return FromRgba(width, height, std::vector<std::uint8_t>(rgba, rgba + bytes));
}

bool Texture::SetPixels(int width, int height, std::vector<std::uint8_t> rgba) {
  if (!SizeOk(width, height, rgba.size())) return false;
  pending_.clear();  // the file's pixels are no longer wanted
  source_.clear();
  released_ = false;
  width_ = width;
  height_ = height;
  pixels_ = std::move(rgba);
  ++version_;
  return true;
}

std::shared_ptr<Texture> Texture::LoadFile(const std::filesystem::path& file, std::string* error) {
  // Read by the game, not by SDL: only a regular file is opened, so a pipe or a device in place
  // of a picture is refused instead of hanging the start.
  std::string bytes, why;
  if (!DataFile::Read(file, kMaxFileBytes, bytes, why)) {
    if (error) *error = file.string() + ": " + why;
    return nullptr;
  }
  // The extension is the format hint SDL_image takes from a file name.
  const std::string ext = file.extension().string();
  SDL_Surface* loaded = IMG_LoadTyped_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1,
                                         ext.empty() ? nullptr : ext.c_str() + 1);
  if (!loaded) {
    if (error) *error = file.string() + ": " + IMG_GetError();
    return nullptr;
  }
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
    for (int y = 0; y < rgba->h; ++y)
      std::memcpy(px.data() + static_cast<std::size_t>(y) * rgba->w * 4,
                  static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                  static_cast<std::size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    t = FromRgba(rgba->w, rgba->h, std::move(px));
    if (t) t->source_ = file;
  } else if (error) {
    *error = file.string() + ": larger than " + std::to_string(kMaxSide) + " pixels a side";
  }
  SDL_FreeSurface(rgba);
  return t;
}

namespace {
enum class PngHeader { NotPng, Picture, Refused };

// Whether a file is a PNG whose header (signature, then the IHDR chunk first, as the format
// demands) gives an accepted size. Reading stops there: the pixels are left for later.
PngHeader ReadPngHeader(const std::filesystem::path& file, std::string* error) {
  std::string why;
  const int fd = DataFile::OpenRegular(file, why);
  if (fd < 0) {
    // A missing file keeps its old reason; a pipe, a device or a folder says what it is.
    std::error_code ec;
    if (error) *error = file.string() + ": " + (std::filesystem::exists(file, ec) ? why : "cannot be opened");
    return PngHeader::Refused;
  }
  std::array<unsigned char, 24> b{};
  std::size_t got = 0;
  while (got < b.size()) {
    const ssize_t n = ::read(fd, b.data() + got, b.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (got < 8 || std::memcmp(b.data(), kSignature, 8) != 0) return PngHeader::NotPng;
  auto word = [&b](int at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
           b[at + 3];
  };
  const bool ihdr = got == b.size() && word(8) == 13 && std::memcmp(&b[12], "IHDR", 4) == 0;
  const std::uint32_t w = ihdr ? word(16) : 0, h = ihdr ? word(20) : 0;
  if (w == 0 || h == 0 || w > static_cast<std::uint32_t>(Texture::kMaxSide) ||
      h > static_cast<std::uint32_t>(Texture::kMaxSide)) {
    if (error)
      *error = file.string() +
               (ihdr ? ": larger than " + std::to_string(Texture::kMaxSide) + " pixels a side or empty"
                     : ": damaged PNG header");
    return PngHeader::Refused;
  }
  return PngHeader::Picture;
}
}  // namespace

std::shared_ptr<Texture> Texture::OpenFile(const std::filesystem::path& file, std::string* error) {
  switch (ReadPngHeader(file, error)) {
    case PngHeader::NotPng:
      return LoadFile(file, error);
    case PngHeader::Refused:
      return nullptr;
    case PngHeader::Picture:
      break;
  }
  std::shared_ptr<Texture> t(new Texture());
  t->pending_ = file;
  t->source_ = file;
  return t;
}

void Texture::DecodePending() const {
  const std::filesystem::path file = std::move(pending_);
  pending_.clear();
  std::string why;
  if (std::shared_ptr<Texture> decoded = LoadFile(file, &why)) {
    width_ = decoded->width_;
    height_ = decoded->height_;
    pixels_ = std::move(decoded->pixels_);
  } else {
    decodeError_ = why.empty() ? file.string() + ": cannot be decoded" : why;
  }
}

void Texture::ReleasePixels() {
  if (source_.empty() || !pending_.empty() || released_ || pixels_.empty()) return;
  std::vector<std::uint8_t>().swap(pixels_);
  released_ = true;
}

void Texture::Reread() const {
  released_ = false;
  std::string why;
  std::shared_ptr<Texture> again = LoadFile(source_, &why);
  if (again && again->width_ == width_ && again->height_ == height_) {
    pixels_ = std::move(again->pixels_);
    return;
  }
  // The file changed under the game: the texture is empty now, and says why.
  decodeError_ = again ? source_.string() + ": no longer the picture it was" : why;
  width_ = height_ = 0;
  pixels_.clear();
  ++version_;
}

std::shared_ptr<Texture> Texture::Load(Runtime& rt, const std::string& name, std::string* error) {
  if (Display* d = rt.Module<Display>()) return d->Textures().Get(name, error);
  return TextureCache::LoadUncached(rt.Options().gameDataDir, name, error);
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
  if (m->Name().empty()) return Json::array({m->Width(), m->Height()});
  return m->Name();
}

}  // namespace fl
