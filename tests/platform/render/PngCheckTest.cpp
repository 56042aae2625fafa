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

}  // namespace
