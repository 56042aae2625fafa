#include "platform/render/ImageDecoder.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "platform/render/JpegCheck.h"
#include "platform/render/PngCheck.h"

namespace fl {

namespace {
// The size a PNG declares in its header chunk, read directly: the library's own header reader
// refuses very large pictures with a vague reason, and the caps should give the real one.
bool PngDeclaredSize(const unsigned char* data, std::size_t size, std::uint64_t& width,
                     std::uint64_t& height) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (size < 24 || std::memcmp(data, kSignature, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0)
    return false;
  auto be32 = [&](std::size_t at) {
    return (std::uint64_t{data[at]} << 24) | (std::uint64_t{data[at + 1]} << 16) |
           (std::uint64_t{data[at + 2]} << 8) | std::uint64_t{data[at + 3]};
  };
  width = be32(16);
  height = be32(20);
  return true;
}

// The size a JPEG declares in its frame header, found by walking the segments before the first
// scan as the decoder does (stray bytes between segments are skipped on the way to the next
// marker). A file with no frame header before its picture data has no size to check.
bool JpegDeclaredSize(const unsigned char* data, std::size_t size, std::uint64_t& width,
                      std::uint64_t& height, int& components) {
  if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return false;
  std::size_t at = 2;
  while (at + 4 <= size) {
    if (data[at] != 0xFF) {
      ++at;
      continue;
    }
    while (at < size && data[at] == 0xFF) ++at;  // fill bytes before a marker
    if (at + 3 > size) return false;
    const unsigned char marker = data[at++];
    if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA) return false;  // no frame before
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;    // no length
    const std::size_t length = (std::size_t{data[at]} << 8) | data[at + 1];
    if (length < 2 || at + length > size) return false;
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (length < 8) return false;
      height = (std::uint64_t{data[at + 3]} << 8) | data[at + 4];
      width = (std::uint64_t{data[at + 5]} << 8) | data[at + 6];
      components = data[at + 7];
      return true;
    }
    at += length;
  }
  return false;
}

// The PNG and JPEG loaders are set up once for the whole program; after that they decode from
// memory on any thread (each call has its own decoder state and its own error text).
void InitLoaders() {
  static std::once_flag once;
  std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

DecodedPixels Failure(std::string error) {
  DecodedPixels out;
  out.error = std::move(error);
  return out;
}
}  // namespace

DecodedImage ImageDecoder::Decode(const std::vector<unsigned char>& bytes, const ImageCaps& caps) {
  return Decode(bytes.data(), bytes.size(), caps);
}

DecodedImage ImageDecoder::Decode(const unsigned char* data, std::size_t size, const ImageCaps& caps) {
  return ToTexture(DecodePixels(data, size, caps));
}

DecodedImage ImageDecoder::ToTexture(DecodedPixels pixels) {
  DecodedImage out;
  if (!pixels.Ok()) {
    out.error = std::move(pixels.error);
    return out;
  }
  out.texture = Texture::FromRgba(pixels.width, pixels.height, std::move(pixels.rgba));
  if (!out.texture) out.error = "image cannot be decoded (size mismatch)";
  return out;
}

DecodedPixels ImageDecoder::DecodePixels(const unsigned char* data, std::size_t size, const ImageCaps& caps) {
  if (!data || size == 0) return Failure("empty image");
  if (size > caps.maxBytes || size > static_cast<std::size_t>(INT_MAX))
    return Failure("image larger than " + std::to_string(caps.maxBytes) + " bytes");
  // The header alone: format and declared size, nothing decoded yet.
  std::uint64_t width = 0, height = 0;
  const bool png = PngDeclaredSize(data, size, width, height);
  const bool jpeg = !png && size >= 2 && data[0] == 0xFF && data[1] == 0xD8;
  if (!png && !jpeg) return Failure("not a PNG or JPEG image");
  int components = 0;
  if (jpeg && !JpegDeclaredSize(data, size, width, height, components))
    return Failure("image cannot be decoded (no frame header before the picture data)");
  // The JPEG loader hands four-component (CMYK) pictures over as raw ink values, which would
  // show as wrong colours with the black ink for alpha: refused instead.
  if (jpeg && components != 1 && components != 3)
    return Failure("image cannot be decoded (JPEG of " + std::to_string(components) +
                   " colour components; only grey and colour pictures are shown)");
  const int capWidth = std::min(caps.maxWidth, Texture::kMaxSide);
  const int capHeight = std::min(caps.maxHeight, Texture::kMaxSide);
  if (width == 0 || height == 0 || width > static_cast<std::uint64_t>(std::max(capWidth, 0)) ||
      height > static_cast<std::uint64_t>(std::max(capHeight, 0))) {
    return Failure("image of " + std::to_string(width) + " x " + std::to_string(height) +
                   " pixels is over the limit of " + std::to_string(capWidth) + " x " +
                   std::to_string(capHeight));
  }

  // Before any call into the decoder: malformed tables and chunks that run past the file.
  if (std::string bad = JpegCheck::HuffmanTableProblem(data, size) + PngCheck::ChunkProblem(data, size);
      !bad.empty())
    return Failure("image cannot be decoded (" + bad + ")");

  InitLoaders();
  SDL_RWops* source = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (!source) return Failure(std::string("image cannot be decoded (") + SDL_GetError() + ")");
  // The loader of the format the header named, never the guess of the general loader.
  SDL_Surface* decoded = png ? IMG_LoadPNG_RW(source) : IMG_LoadJPG_RW(source);
  SDL_RWclose(source);
  if (!decoded) {
    const char* why = SDL_GetError();
    return Failure(std::string("image cannot be decoded") +
                   (why && *why ? std::string(" (") + why + ")" : ""));
  }
  if (static_cast<std::uint64_t>(decoded->w) != width || static_cast<std::uint64_t>(decoded->h) != height) {
    // The header and the decoder agree for any file that decodes; checked anyway, since the
    // texture's byte count comes from these two numbers.
    SDL_FreeSurface(decoded);
    return Failure("image cannot be decoded (size mismatch)");
  }
  DecodedPixels out;
  out.width = decoded->w;
  out.height = decoded->h;
  const std::size_t row = static_cast<std::size_t>(decoded->w) * 4;
  out.rgba.resize(row * static_cast<std::size_t>(decoded->h));
  // A grey PNG with one transparent grey level (colour type 0 with a transparency chunk) comes
  // out of SDL_image 2.6 as pairs of grey and alpha bytes in a surface that claims to be RGB565;
  // converting that would give coloured noise, so the pairs are read as what they are.
  const bool greyAndAlpha = png && data[25] == 0 && decoded->format->BytesPerPixel == 2;
  SDL_Surface* rgba = greyAndAlpha ? decoded : SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba || SDL_LockSurface(rgba) != 0) {
    const std::string why = SDL_GetError();
    if (rgba && rgba != decoded) SDL_FreeSurface(rgba);
    SDL_FreeSurface(decoded);
    return Failure("image cannot be decoded (" + why + ")");
  }
  for (int y = 0; y < rgba->h; ++y) {
    const auto* from = static_cast<const std::uint8_t*>(rgba->pixels) +
                       static_cast<std::size_t>(rgba->pitch) * static_cast<std::size_t>(y);
    std::uint8_t* to = out.rgba.data() + row * static_cast<std::size_t>(y);
    if (!greyAndAlpha) {
      std::memcpy(to, from, row);
      continue;
    }
    for (int x = 0; x < rgba->w; ++x, from += 2, to += 4) {
      to[0] = to[1] = to[2] = from[0];
      to[3] = from[1];
    }
  }
  SDL_UnlockSurface(rgba);
  if (rgba != decoded) SDL_FreeSurface(rgba);
  SDL_FreeSurface(decoded);
  return out;
}

}  // namespace fl
