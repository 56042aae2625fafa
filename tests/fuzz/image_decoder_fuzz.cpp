// Downloaded banner pictures: any bytes, decoded under small caps.
#include <cstddef>
#include <cstdint>

#include "platform/render/ImageDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fl::ImageCaps caps;
  caps.maxWidth = 512;
  caps.maxHeight = 256;
  caps.maxBytes = 256 * 1024;
  fl::DecodedImage image = fl::ImageDecoder::Decode(data, size, caps);
  // Either a picture within the caps or a reason, never both and never neither.
  if (image.Ok() != image.error.empty()) __builtin_trap();
  if (image.Ok() && (image.texture->Width() > caps.maxWidth || image.texture->Height() > caps.maxHeight))
    __builtin_trap();
  return 0;
}
