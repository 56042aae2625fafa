#pragma once
// Decodes downloaded pictures (PNG and JPEG) into textures. The bytes come from outside, so the
// size a picture declares is checked against the caller's caps before a single pixel is decoded:
// a small file that claims to be 100000 x 100000 pixels is refused instead of eating memory.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/Texture.h"

namespace fl {

// Limits on one picture. Sides above Texture::kMaxSide are refused whatever the caps say.
struct ImageCaps {
  int maxWidth = 2048;
  int maxHeight = 2048;
  std::size_t maxBytes = 4 * 1024 * 1024;  // the encoded file
};

// The pixels of a decoded picture (rows from the top, r g b a), or why there are none. Made on
// any thread: nothing in it belongs to the renderer.
struct DecodedPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  std::string error;  // empty on success
  bool Ok() const { return error.empty(); }
};

// A decoded picture, or why there is none.
struct DecodedImage {
  TexturePtr texture;  // null on failure
  std::string error;   // empty on success
  bool Ok() const { return texture != nullptr; }
};

class ImageDecoder {
 public:
  // Decodes into a texture at once, on the calling thread.
  static DecodedImage Decode(const unsigned char* data, std::size_t size, const ImageCaps& caps = {});
  static DecodedImage Decode(const std::vector<unsigned char>& bytes, const ImageCaps& caps = {});
  // The same checks and decoding, pixels only: safe on any thread, several at a time.
  static DecodedPixels DecodePixels(const unsigned char* data, std::size_t size, const ImageCaps& caps = {});
  // The texture of decoded pixels, or the reason they were refused (the second half of Decode).
  static DecodedImage ToTexture(DecodedPixels pixels);
};

}  // namespace fl
