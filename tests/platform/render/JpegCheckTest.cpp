// JPEG Huffman tables that declare more symbols than a table holds are refused before the
// picture decoder sees them (the decoder would write past its tables), wherever they are in
// the file; real pictures still decode.

#include <gtest/gtest.h>

#include <vector>

#include "platform/render/EncodedImages.h"
#include "platform/render/ImageDecoder.h"
#include "platform/render/JpegCheck.h"

namespace {

// The offset of the first Huffman table segment's marker.
std::size_t FirstTable(const std::vector<unsigned char>& jpeg) {
  for (std::size_t i = 2; i + 1 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC4) return i;
  return 0;
}

// Raises the symbol counts of the first table to 255 per code length.
std::vector<unsigned char> WithOverfullTable(std::vector<unsigned char> jpeg) {
  std::size_t at = FirstTable(jpeg);
  if (at == 0) return {};
  for (std::size_t i = 0; i < 16; ++i) jpeg[at + 5 + i] = 0xFF;
  return jpeg;
}

TEST(JpegCheck, RealPicturesPassAndDecode) {
  for (const auto& bytes : {fltest::JpegBytes(16, 9), fltest::PngBytes(8, 8)}) {
    EXPECT_EQ(fl::JpegCheck::HuffmanTableProblem(bytes.data(), bytes.size()), "");
    EXPECT_TRUE(fl::ImageDecoder::Decode(bytes).Ok());
  }
}

TEST(JpegCheck, OverfullTableIsRefusedWhereverItIs) {
  std::vector<unsigned char> real = fltest::JpegBytes(16, 9);
  ASSERT_NE(FirstTable(real), 0u);

  std::vector<unsigned char> inHeader = WithOverfullTable(real);
  // A second table segment just before the end-of-image marker, after the picture data, as a
  // later scan of a progressive picture would carry one.
  std::vector<unsigned char> late = real;
  std::vector<unsigned char> segment = {0xFF, 0xC4, 0x00, 0x13, 0x10};
  segment.insert(segment.end(), 16, 0x20);  // 16 x 32 = 512 symbols
  late.insert(late.end() - 2, segment.begin(), segment.end());
  // Counts that add up to exactly one full table are fine.
  std::vector<unsigned char> full = real;
  std::vector<unsigned char> exact = {0xFF, 0xC4, 0x00, 0x13, 0x10};
  exact.insert(exact.end(), 16, 0x10);  // 16 x 16 = 256 symbols
  full.insert(full.end() - 2, exact.begin(), exact.end());

  struct Case {
    const char* name;
    const std::vector<unsigned char>& bytes;
    bool refused;
    // What the decoder says: the table's problem, or for fill bytes before the start marker
    // (which the JPEG loader does not skip) that the bytes are no JPEG at all.
    const char* error = "Huffman table";
  };
  // A scan that decodes with table slots 3 the file never filled.
  std::vector<unsigned char> undefined = real;
  for (std::size_t i = 2; i + 6 < undefined.size(); ++i) {
    if (undefined[i] == 0xFF && undefined[i + 1] == 0xDA) {
      undefined[i + 6] = 0x33;
      break;
    }
  }
  // The same scan behind padding bytes between two header segments, which the decoder skips
  // while it looks for the next marker.
  std::vector<unsigned char> padded = undefined;
  ASSERT_EQ(padded[2], 0xFF);
  ASSERT_FALSE(padded[3] >= 0xC0 && padded[3] <= 0xC2)
      << "the first segment must come before the frame header";
  const std::size_t afterFirst = 4 + ((padded[4] << 8) | padded[5]);
  padded.insert(padded.begin() + static_cast<long>(afterFirst), {0x10, 0x00, 0x10});
  // A scan of a baseline picture that names only the DC band still decodes with its AC table.
  std::vector<unsigned char> dcBandOnly = real;
  for (std::size_t i = 2; i + 10 < dcBandOnly.size(); ++i) {
    if (dcBandOnly[i] == 0xFF && dcBandOnly[i + 1] == 0xDA) {
      const std::size_t components = dcBandOnly[i + 4];
      for (std::size_t k = 0; k < components; ++k) dcBandOnly[i + 6 + 2 * k] |= 0x03;  // AC slot 3
      dcBandOnly[i + 5 + 2 * components] = 0;                                          // band start
      dcBandOnly[i + 6 + 2 * components] = 0;                                          // band end: DC only
      break;
    }
  }
  // Some decoders skip 0xFF fill bytes before the start marker, so the check does too.
  std::vector<unsigned char> filled = inHeader;
  filled.insert(filled.begin(), 3, 0xFF);
  for (const Case& c :
       {Case{"in the header", inHeader, true}, Case{"after the picture data", late, true},
        Case{"after fill bytes", filled, true, "not a PNG or JPEG image"},
        Case{"undefined table", undefined, true}, Case{"undefined table behind padding", padded, true},
        Case{"undefined AC table, DC band of a baseline picture", dcBandOnly, true},
        Case{"exactly full", full, false}}) {
    SCOPED_TRACE(c.name);
    std::string problem = fl::JpegCheck::HuffmanTableProblem(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(!problem.empty(), c.refused) << problem;
    if (!c.refused) continue;
    fl::DecodedImage image = fl::ImageDecoder::Decode(c.bytes);
    EXPECT_FALSE(image.Ok());
    EXPECT_NE(image.error.find(c.error), std::string::npos) << image.error;
  }
}

TEST(JpegCheck, TruncatedAndForeignBytesAreLeftToTheDecoder) {
  const std::vector<std::vector<unsigned char>> cases = {
      {},
      {0xFF, 0xD8},
      {0xFF, 0xD8, 0xFF, 0xC4},
      {0xFF, 0xD8, 0xFF, 0xC4, 0xFF, 0xFF, 0x00, 0x01},
      {'G', 'I', 'F', '8', 0xFF, 0xC4, 0x00, 0x13, 0x10, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
  for (const auto& bytes : cases)
    EXPECT_EQ(fl::JpegCheck::HuffmanTableProblem(bytes.data(), bytes.size()), "");
}

}  // namespace
