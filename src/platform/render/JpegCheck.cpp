#include "platform/render/JpegCheck.h"

namespace fl {

std::string JpegCheck::HuffmanTableProblem(const unsigned char* data, std::size_t size) {
  if (!data || size < 4 || data[0] != 0xFF) return {};
  // The decoder takes a JPEG to start with its start marker after any number of 0xFF fill bytes.
  std::size_t start = 1;
  while (start < size && data[start] == 0xFF) ++start;
  if (start >= size || data[start] != 0xD8) return {};  // not a JPEG
  for (std::size_t at = start + 1; at + 4 <= size; ++at) {
    if (data[at] != 0xFF || data[at + 1] != 0xC4) continue;
    // The segment length counts its own two bytes; the tables follow, read the way the decoder
    // reads them: one class/slot byte, sixteen counts, then that many symbols.
    long left = static_cast<long>((data[at + 2] << 8) | data[at + 3]) - 2;
    std::size_t pos = at + 4;
    while (left > 0 && pos < size) {
      std::size_t symbols = 0;
      // Counts cut off by the end of the file read as 0 in the decoder.
      for (std::size_t i = 0; i < 16 && pos + 1 + i < size; ++i) symbols += data[pos + 1 + i];
      if (symbols > kMaxHuffmanSymbols)
        return "Huffman table with " + std::to_string(symbols) + " symbols (at most " +
               std::to_string(kMaxHuffmanSymbols) + ")";
      pos += 17 + symbols;
      left -= static_cast<long>(17 + symbols);
    }
  }
  return ScanTableProblem(data, size, start + 1);
}

std::string JpegCheck::ScanTableProblem(const unsigned char* data, std::size_t size, std::size_t at) {
  bool defined[2][4] = {};  // [DC, AC][slot]
  // Only a progressive picture's scans carry a band of the spectrum (DC or AC); every scan of
  // any other picture decodes with both of its tables, whatever band it names.
  bool progressive = false;
  auto be16 = [&](std::size_t p) { return static_cast<std::size_t>((data[p] << 8) | data[p + 1]); };
  while (at + 1 < size) {
    if (data[at] != 0xFF) {
      // Bytes where a marker should be: before the frame header the decoder takes them as
      // padding and looks on for the next marker (found by fuzzing), so the walk does too.
      ++at;
      continue;
    }
    while (at < size && data[at] == 0xFF) ++at;
    if (at >= size) return {};
    const unsigned char marker = data[at++];
    if (marker == 0xD9) return {};                                       // end of the picture
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
    if (at + 2 > size) return {};
    const std::size_t length = be16(at);
    if (length < 2 || at + length > size) return {};  // cut off: the decoder fails on its own
    const std::size_t end = at + length;
    std::size_t p = at + 2;
    if (marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE) progressive = true;
    if (marker == 0xC4) {
      while (p + 17 <= end) {
        const int tableClass = data[p] >> 4, slot = data[p] & 15;
        std::size_t symbols = 0;
        for (std::size_t i = 0; i < 16; ++i) symbols += data[p + 1 + i];
        if (tableClass <= 1 && slot <= 3) defined[tableClass][slot] = true;
        p += 17 + symbols;
      }
    } else if (marker == 0xDA && p < end) {
      const std::size_t components = data[p++];
      if (p + 2 * components + 2 > end) return {};
      const std::size_t spectral = p + 2 * components;  // start and end of the spectral band
      const bool usesDc = !progressive || data[spectral] == 0,
                 usesAc = !progressive || data[spectral + 1] > 0;
      for (std::size_t i = 0; i < components; ++i) {
        const int tables = data[p + 2 * i + 1];
        if ((usesDc && !defined[0][(tables >> 4) & 3]) || (usesAc && !defined[1][tables & 3]))
          return "a scan uses a Huffman table the file never defines";
      }
      // Skip the coded data: it ends at the first marker that is not a stuffed byte or a restart.
      std::size_t q = end;
      while (q + 1 < size &&
             !(data[q] == 0xFF && data[q + 1] != 0x00 && (data[q + 1] < 0xD0 || data[q + 1] > 0xD7)))
        ++q;
      at = q;
      continue;
    }
    at = end;
  }
  return {};
}

}  // namespace fl
