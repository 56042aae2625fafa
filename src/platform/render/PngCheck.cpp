#include "platform/render/PngCheck.h"

#include <cstdint>
#include <cstring>

namespace fl {

std::string PngCheck::ChunkProblem(const unsigned char* data, std::size_t size) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!data || size < 8 || std::memcmp(data, kSignature, 8) != 0) return {};
  std::size_t at = 8;
  // Length, type, data, CRC, up to the end chunk; bytes after it are never read. The loader
  // behind reads a chunk at a time and does not notice the end of the bytes (it goes on with
  // what it read last, and a cut-off file kept it busy for seconds), so the file must hold
  // every chunk whole up to the end chunk.
  while (at + 8 <= size) {
    const std::uint64_t length = (std::uint64_t{data[at]} << 24) | (std::uint64_t{data[at + 1]} << 16) |
                                 (std::uint64_t{data[at + 2]} << 8) | std::uint64_t{data[at + 3]};
    if (size - at < 12 || length > size - at - 12)
      return "chunk of " + std::to_string(length) + " bytes runs past the end of the file";
    if (std::memcmp(data + at + 4, "IEND", 4) == 0) return {};
    at += 12 + static_cast<std::size_t>(length);
  }
  return "the file ends before its end chunk";
}

}  // namespace fl
