#pragma once
// Picture files made in memory for the image tests: real PNG and JPEG encodings of small
// pictures with known pixels, and a PNG header that declares any size.

#include <cstdint>
#include <string>
#include <utility>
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

// A PNG written chunk by chunk: the header for w x h pixels of the colour type and depth, the
// chunks given (type and data, e.g. a palette or a transparency chunk) and the rows (each with
// its filter byte) stored uncompressed, CRCs right. For the colour types the encoder above never
// writes.
inline std::vector<unsigned char> PngOfRows(
    std::uint32_t w, std::uint32_t h, unsigned char colourType,
    const std::vector<std::pair<std::string, std::vector<unsigned char>>>& chunks,
    const std::vector<unsigned char>& rows) {
  auto be32 = [](std::vector<unsigned char>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
  };
  auto crc = [](const unsigned char* p, std::size_t n) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
      c ^= p[i];
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
  };
  std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  auto chunk = [&](const std::string& type, const std::vector<unsigned char>& data) {
    be32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    be32(out, crc(out.data() + start, out.size() - start));
  };
  std::vector<unsigned char> header;
  be32(header, w);
  be32(header, h);
  for (unsigned char b : {static_cast<unsigned char>(8), colourType, static_cast<unsigned char>(0),
                          static_cast<unsigned char>(0), static_cast<unsigned char>(0)})
    header.push_back(b);
  chunk("IHDR", header);
  for (const auto& [type, data] : chunks) chunk(type, data);
  // One stored deflate block (rows of a few bytes fit), then the Adler-32 of the rows.
  std::vector<unsigned char> z = {0x78, 0x01, 0x01};
  const auto n = static_cast<std::uint16_t>(rows.size());
  for (std::uint16_t v : {n, static_cast<std::uint16_t>(~n)}) {
    z.push_back(static_cast<unsigned char>(v & 0xFF));
    z.push_back(static_cast<unsigned char>(v >> 8));
  }
  z.insert(z.end(), rows.begin(), rows.end());
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : rows) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  be32(z, (b << 16) | a);
  chunk("IDAT", z);
  chunk("IEND", {});
  return out;
}

inline std::string AsString(const std::vector<unsigned char>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace fltest
