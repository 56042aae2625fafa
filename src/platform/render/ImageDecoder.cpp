#include "platform/render/ImageDecoder.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "platform/render/JpegCheck.h"
#include "platform/render/PngCheck.h"

// The one place in the program that compiles the stb_image decoder. Static, so it can never
// clash with another copy linked in by a library, and limited to the two formats banners use.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
// Zeroed memory for everything the decoder allocates: it does not clear its JPEG state, and a
// hostile file can make it use Huffman tables from that state that it never built (found by
// fuzzing the banner pictures: an index read from uninitialised memory, far out of bounds).
#include <cstdlib>
#define STBI_MALLOC(size) std::calloc(1, size)
#define STBI_REALLOC(p, size) std::realloc(p, size)
#define STBI_FREE(p) std::free(p)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include "platform/render/third_party/stb_image.h"
#pragma GCC diagnostic pop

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
  const int length = static_cast<int>(size);
  // Before any call into the decoder: even reading the header builds the tables it meets.
  if (std::string bad = JpegCheck::HuffmanTableProblem(data, size) + PngCheck::ChunkProblem(data, size);
      !bad.empty())
    return Failure("image cannot be decoded (" + bad + ")");

  // The header alone: format and declared size, nothing decoded yet.
  std::uint64_t width = 0, height = 0;
  if (!PngDeclaredSize(data, size, width, height)) {
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &w, &h, &channels)) {
      const char* why = stbi_failure_reason();
      return Failure(std::string("not a PNG or JPEG image") + (why ? std::string(" (") + why + ")" : ""));
    }
    width = static_cast<std::uint64_t>(std::max(w, 0));
    height = static_cast<std::uint64_t>(std::max(h, 0));
  }
  const int capWidth = std::min(caps.maxWidth, Texture::kMaxSide);
  const int capHeight = std::min(caps.maxHeight, Texture::kMaxSide);
  if (width == 0 || height == 0 || width > static_cast<std::uint64_t>(std::max(capWidth, 0)) ||
      height > static_cast<std::uint64_t>(std::max(capHeight, 0))) {
    return Failure("image of " + std::to_string(width) + " x " + std::to_string(height) +
                   " pixels is over the limit of " + std::to_string(capWidth) + " x " +
                   std::to_string(capHeight));
  }

  int w = 0, h = 0, n = 0;
  stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &n, 4);
  if (!pixels) {
    const char* why = stbi_failure_reason();
    return Failure(std::string("image cannot be decoded") + (why ? std::string(" (") + why + ")" : ""));
  }
  DecodedPixels out;
  // The header and the decoder agree for any file that decodes; checked anyway, since the
  // texture's byte count comes from these two numbers.
  if (static_cast<std::uint64_t>(w) == width && static_cast<std::uint64_t>(h) == height) {
    out.width = w;
    out.height = h;
    const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    out.rgba.assign(pixels, pixels + bytes);
  } else {
    out.error = "image cannot be decoded (size mismatch)";
  }
  stbi_image_free(pixels);
  return out;
}

}  // namespace fl
