#pragma once
// Checks on a PNG's bytes made before the picture decoder sees them. Every chunk must fit in the
// file: a chunk that declares more bytes than follow marks a cut-off or hostile file (a few
// hundred bytes claiming gigabytes of picture data were found by fuzzing the banner pictures),
// and it is refused here before anything is allocated for it, as is a file that stops before
// its end chunk.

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
