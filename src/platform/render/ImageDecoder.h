#pragma once
// Decodes downloaded pictures (PNG and JPEG) into textures. The bytes come from outside, so the
// size a picture declares is checked against the caller's caps before a single pixel is decoded:
// a small file that claims to be 100000 x 100000 pixels is refused instead of eating memory.

#include <cstddef>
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

// A decoded picture, or why there is none.
struct DecodedImage {
  TexturePtr texture;  // null on failure
  std::string error;   // empty on success
  bool Ok() const { return texture != nullptr; }
};

class ImageDecoder {
 public:
  static DecodedImage Decode(const unsigned char* data, std::size_t size, const ImageCaps& caps = {});
  static DecodedImage Decode(const std::vector<unsigned char>& bytes, const ImageCaps& caps = {});
};

}  // namespace fl
