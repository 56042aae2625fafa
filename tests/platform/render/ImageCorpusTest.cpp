// Every picture the fuzzer has kept as a seed, through the decoder as banners are decoded: each
// finding so far is refused with a reason, each sample picture decodes within the caps.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/render/ImageDecoder.h"

namespace {

const std::filesystem::path kCorpus =
    std::filesystem::path(FLIPLINE_TEST_DATA_DIR) / ".." / "fuzz" / "corpus" / "image_decoder";

TEST(ImageCorpusTest, EverySeedIsRefusedOrDecodedWithinTheCaps) {
  // The findings must be refused; the sample pictures must decode. A new seed fails here until
  // it is named, so none is replayed unchecked.
  const std::map<std::string, bool> decodes = {
      {"baseline-dc-band-undefined-ac.jpg", false},
      {"dc-times-quantiser-overflow.jpg", false},
      {"huffman-table-from-uncleared-state.jpg", false},
      {"padding-before-undefined-table.jpg", false},
      {"png-cut-after-a-chunk-header.png", false},
      {"scan-ends-before-its-bits.jpg", false},
      {"palette.png", true},
      {"progressive.jpg", true},
      {"rgba.png", true},
      {"small.jpg", true},
      {"small.png", true},
  };
  // The fuzz target's caps.
  fl::ImageCaps caps;
  caps.maxWidth = 512;
  caps.maxHeight = 256;
  caps.maxBytes = 256 * 1024;
  std::size_t seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) {
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    const auto expected = decodes.find(name);
    ASSERT_NE(expected, decodes.end()) << "a seed this test does not know";
    ++seen;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    const fl::DecodedPixels pixels = fl::ImageDecoder::DecodePixels(bytes.data(), bytes.size(), caps);
    EXPECT_EQ(pixels.Ok(), expected->second) << pixels.error;
    if (pixels.Ok()) {
      EXPECT_GT(pixels.width, 0);
      EXPECT_LE(pixels.width, caps.maxWidth);
      EXPECT_GT(pixels.height, 0);
      EXPECT_LE(pixels.height, caps.maxHeight);
      EXPECT_EQ(pixels.rgba.size(), static_cast<std::size_t>(pixels.width) * pixels.height * 4);
    } else {
      EXPECT_FALSE(pixels.error.empty());
      EXPECT_TRUE(pixels.rgba.empty());
    }
  }
  EXPECT_EQ(seen, decodes.size());
}

}  // namespace
