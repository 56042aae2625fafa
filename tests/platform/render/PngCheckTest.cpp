// A PNG whose chunk claims more bytes than the file holds is refused before the decoder grows
// a buffer to that size; real pictures still decode.

#include <gtest/gtest.h>

#include <vector>

#include "platform/render/EncodedImages.h"
#include "platform/render/ImageDecoder.h"
#include "platform/render/PngCheck.h"

namespace {

TEST(PngCheck, ChunksThatRunPastTheFileAreRefused) {
  std::vector<unsigned char> real = fltest::PngBytes(8, 8);
  ASSERT_EQ(fl::PngCheck::ChunkProblem(real.data(), real.size()), "");
  ASSERT_TRUE(fl::ImageDecoder::Decode(real).Ok());

  // The header chunk, then a data chunk claiming 2 GB with a few bytes behind it.
  std::vector<unsigned char> huge(real.begin(), real.begin() + 33);
  const std::vector<unsigned char> claim = {0x7F, 0xFF, 0xFF, 0xF0, 'I', 'D', 'A', 'T', 1, 2, 3, 4};
  huge.insert(huge.end(), claim.begin(), claim.end());
  // Bytes after the end chunk are not read, so they may be anything.
  std::vector<unsigned char> trailing = real;
  const std::vector<unsigned char> junk = {0xFF, 0xFF, 0xFF, 0xFF, 'I', 'D', 'A', 'T'};
  trailing.insert(trailing.end(), junk.begin(), junk.end());

  EXPECT_NE(fl::PngCheck::ChunkProblem(huge.data(), huge.size()), "");
  fl::DecodedImage image = fl::ImageDecoder::Decode(huge);
  EXPECT_FALSE(image.Ok());
  EXPECT_NE(image.error.find("runs past the end"), std::string::npos) << image.error;
  EXPECT_EQ(fl::PngCheck::ChunkProblem(trailing.data(), trailing.size()), "");
  EXPECT_TRUE(fl::ImageDecoder::Decode(trailing).Ok());
}

// A file cut off anywhere before the end of its end chunk is refused: the loader does not see
// the end of the bytes itself (a header chunk, a chunk without its CRC and a file cut between
// chunks kept it busy for seconds under the fuzzer).
TEST(PngCheck, AFileCutBeforeItsEndChunkIsRefused) {
  const std::vector<unsigned char> real = fltest::PngBytes(12, 4);
  ASSERT_GT(real.size(), 45u);
  struct Case {
    const char* name;
    std::size_t keep;
    const char* problem;
  };
  const Case cases[] = {
      {"signature and header chunk only", 33, "the file ends before its end chunk"},
      {"header chunk without its CRC", 29, "chunk of 13 bytes runs past the end of the file"},
      {"the end chunk without its CRC", real.size() - 4, "chunk of 0 bytes runs past the end of the file"},
      {"cut in the middle", real.size() / 2, "runs past the end of the file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<unsigned char> cut(real.begin(), real.begin() + static_cast<std::ptrdiff_t>(c.keep));
    const std::string problem = fl::PngCheck::ChunkProblem(cut.data(), cut.size());
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    const fl::DecodedImage image = fl::ImageDecoder::Decode(cut);
    EXPECT_FALSE(image.Ok());
    EXPECT_EQ(image.error, "image cannot be decoded (" + problem + ")");
  }
}

}  // namespace
