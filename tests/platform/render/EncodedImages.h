#pragma once
// Picture files made in memory for the image tests: real PNG and JPEG encodings of small
// pictures with known pixels, and a PNG header that declares any size.

#include <cstdint>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace fltest {

// A w x h picture: red rising to the right, green rising downward, blue from the seed.
inline std::vector<std::uint8_t> TestPixels(int w, int h, int seed = 0) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
      p[0] = static_cast<std::uint8_t>(x * 255 / (w > 1 ? w - 1 : 1));
      p[1] = static_cast<std::uint8_t>(y * 255 / (h > 1 ? h - 1 : 1));
      p[2] = static_cast<std::uint8_t>(seed * 37);
      p[3] = 255;
    }
  return px;
}

inline void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<unsigned char>*>(context);
  const auto* bytes = static_cast<const unsigned char*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

inline std::vector<unsigned char> PngBytes(int w, int h, int seed = 0) {
  const std::vector<std::uint8_t> px = TestPixels(w, h, seed);
  std::vector<unsigned char> out;
  stbi_write_png_to_func(&AppendBytes, &out, w, h, 4, px.data(), w * 4);
  return out;
}

inline std::vector<unsigned char> JpegBytes(int w, int h, int seed = 0) {
  const std::vector<std::uint8_t> px = TestPixels(w, h, seed);
  std::vector<unsigned char> out;
  stbi_write_jpg_to_func(&AppendBytes, &out, w, h, 4, px.data(), 90);
  return out;
}

// A PNG signature and header chunk declaring w x h pixels, followed by nothing a decoder could
// use: only a reader that trusts the header would try to allocate the picture.
inline std::vector<unsigned char> PngHeaderDeclaring(std::uint32_t w, std::uint32_t h) {
  std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                    0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  for (std::uint32_t v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
  for (unsigned char b : {8, 6, 0, 0, 0}) out.push_back(b);  // 8-bit RGBA, no interlace
  for (int i = 0; i < 4; ++i) out.push_back(0);  // chunk CRC, not checked by readers of the header
  const unsigned char idat[] = {0, 0, 0, 4, 'I', 'D', 'A', 'T', 0x78, 0x9c, 0x03, 0x00, 0, 0, 0, 0};
  out.insert(out.end(), std::begin(idat), std::end(idat));
  return out;
}

inline std::string AsString(const std::vector<unsigned char>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace fltest
