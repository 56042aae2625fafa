#include "platform/render/PngCheck.h"

#include <cstdint>
#include <cstring>

namespace fl {

std::string PngCheck::ChunkProblem(const unsigned char* data, std::size_t size) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!data || size < 8 || std::memcmp(data, kSignature, 8) != 0) return {};
  std::size_t at = 8;
  // Length, type, data, CRC: the decoder reads chunks until the end chunk; bytes after it or a
  // file that stops between chunks are its own business.
  while (at + 8 <= size) {
    const std::uint64_t length = (std::uint64_t{data[at]} << 24) | (std::uint64_t{data[at + 1]} << 16) |
                                 (std::uint64_t{data[at + 2]} << 8) | std::uint64_t{data[at + 3]};
    if (length > size - at - 8)
      return "chunk of " + std::to_string(length) + " bytes runs past the end of the file";
    if (std::memcmp(data + at + 4, "IEND", 4) == 0) return {};
    at += 8 + static_cast<std::size_t>(length) + 4;
  }
  return {};
}

}  // namespace fl
