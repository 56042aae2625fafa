#pragma once
// Checks on a JPEG's bytes made before the picture decoder sees them. A Huffman table holds at
// most 256 symbols, so a table that claims more, or a scan that names a table no segment
// defines, marks a malformed (often hostile) file; such banners were found by fuzzing and are
// refused here with a plain reason, whatever the decoder behind would make of them.

#include <cstddef>
#include <string>

namespace fl {

class JpegCheck {
 public:
  static constexpr std::size_t kMaxHuffmanSymbols = 256;

  // Why the decoder must not be given these bytes, or empty when nothing is wrong. Every place
  // where a Huffman table segment could start is checked (the marker cannot occur in the coded
  // picture data, and a check too many only costs a refused banner), so no table the decoder
  // could read escapes it.
  // Also refused: a scan that decodes with a table no earlier segment defined (the decoder
  // would read tables it never filled).
  static std::string HuffmanTableProblem(const unsigned char* data, std::size_t size);

 private:
  // Walks the segments from `at` (just after the start marker).
  static std::string ScanTableProblem(const unsigned char* data, std::size_t size, std::size_t at);
};

}  // namespace fl
