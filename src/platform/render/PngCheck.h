#pragma once
// Checks on a PNG's bytes that the picture decoder does not make itself. The decoder grows its
// buffer for the compressed data to the length a data chunk declares before it looks for the
// bytes, so a file of a few hundred bytes can make it allocate gigabytes (found by fuzzing the
// banner pictures). Every chunk must fit in the file; a PNG that does not is refused before the
// decoder sees it (the decoder would refuse it too, only after the allocation).

#include <cstddef>
#include <string>

namespace fl {

class PngCheck {
 public:
  // Why the decoder must not be given these bytes, or empty when nothing is wrong (or when they
  // are not a PNG).
  static std::string ChunkProblem(const unsigned char* data, std::size_t size);
};

}  // namespace fl
