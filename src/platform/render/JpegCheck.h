#pragma once
// Checks on a JPEG's bytes that the picture decoder does not make itself. The decoder builds
// each Huffman table into fixed arrays of 256 symbols and trusts the symbol counts the file
// declares, so a table that claims more writes past those arrays (found by fuzzing the banner
// pictures). Such a file is refused here before the decoder sees it.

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
  // Walks the segments from `at` (just after the start marker), as the decoder does.
  static std::string ScanTableProblem(const unsigned char* data, std::size_t size, std::size_t at);
};

}  // namespace fl
