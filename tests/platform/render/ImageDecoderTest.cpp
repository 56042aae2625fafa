// Downloaded pictures become textures only when they are PNG or JPEG within the caps, and the
// caps are checked from the header before anything is decoded.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/render/EncodedImages.h"
#include "platform/render/ImageDecoder.h"

namespace {

TEST(ImageDecoderTest, PngAndJpegDecodeToTheirPixels) {
  const fl::DecodedImage png = fl::ImageDecoder::Decode(fltest::PngBytes(64, 16, 3));
  ASSERT_TRUE(png.Ok()) << png.error;
  EXPECT_EQ(png.texture->Width(), 64);
  EXPECT_EQ(png.texture->Height(), 16);
  EXPECT_EQ(png.texture->Pixels(), fltest::TestPixels(64, 16, 3));
  EXPECT_TRUE(png.error.empty());

  const fl::DecodedImage jpeg = fl::ImageDecoder::Decode(fltest::JpegBytes(40, 30));
  ASSERT_TRUE(jpeg.Ok()) << jpeg.error;
  EXPECT_EQ(jpeg.texture->Width(), 40);
  EXPECT_EQ(jpeg.texture->Height(), 30);
  // Lossy, but the gradient is still there: the right edge is red, the left is not.
  const auto& px = jpeg.texture->Pixels();
  EXPECT_GT(px[(15 * 40 + 39) * 4], 200);
  EXPECT_LT(px[(15 * 40 + 0) * 4], 50);
}

// Transparency in every form a PNG can carry it comes out as the alpha of the pixels, in the
// colours the file stores (a grey picture with one transparent grey level once came out of the
// loader as coloured noise).
TEST(ImageDecoderTest, PngTransparencyOfEveryColourTypeBecomesAlpha) {
  using Chunks = std::vector<std::pair<std::string, std::vector<unsigned char>>>;
  struct Case {
    const char* name;
    unsigned char colourType;
    Chunks chunks;
    std::vector<unsigned char> row;  // one row of two pixels, filter byte first
    std::vector<unsigned char> rgba;
  };
  const Case cases[] = {
      {"grey", 0, {}, {0, 7, 200}, {7, 7, 7, 255, 200, 200, 200, 255}},
      {"grey, one level transparent", 0, {{"tRNS", {0, 7}}}, {0, 7, 200}, {7, 7, 7, 0, 200, 200, 200, 255}},
      {"grey and alpha", 4, {}, {0, 7, 10, 200, 255}, {7, 7, 7, 10, 200, 200, 200, 255}},
      {"colour, one colour transparent",
       2,
       {{"tRNS", {0, 1, 0, 2, 0, 3}}},
       {0, 1, 2, 3, 9, 9, 9},
       {1, 2, 3, 0, 9, 9, 9, 255}},
      {"palette with alpha",
       3,
       {{"PLTE", {255, 0, 0, 0, 255, 0}}, {"tRNS", {0x80}}},
       {0, 0, 1},
       {255, 0, 0, 0x80, 0, 255, 0, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fl::DecodedImage image =
        fl::ImageDecoder::Decode(fltest::PngOfRows(2, 1, c.colourType, c.chunks, c.row));
    ASSERT_TRUE(image.Ok()) << image.error;
    EXPECT_EQ(image.texture->Pixels(), c.rgba);
  }
}

// A scan whose data ends before its last block (a marker comes early) is decoded from what is
// there, as zeros for the rest, or refused; never by reading bits that are not there (the
// sanitizer build stops at the first such read). The first case is a banner found by fuzzing.
TEST(ImageDecoderTest, AScanThatEndsEarlyIsDecodedFromWhatIsThereOrRefused) {
  std::ifstream in(FLIPLINE_TEST_DATA_DIR "/images/scan-ends-before-its-bits.jpg", std::ios::binary);
  const std::vector<unsigned char> found((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
  ASSERT_FALSE(found.empty());
  const std::vector<unsigned char> whole = fltest::JpegBytes(40, 30);
  std::vector<std::vector<unsigned char>> cases = {found};
  for (std::size_t keep : {whole.size() / 2, whole.size() * 3 / 4, whole.size() - 8}) {
    std::vector<unsigned char> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(keep));
    cut.insert(cut.end(), {0xff, 0xd9});  // the end-of-image marker, long before the end
    cases.push_back(cut);
  }
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    const fl::DecodedImage image = fl::ImageDecoder::Decode(cases[i]);
    if (image.Ok()) {
      EXPECT_GT(image.texture->Width(), 0);
      EXPECT_EQ(image.texture->Pixels().size(),
                static_cast<std::size_t>(image.texture->Width()) * image.texture->Height() * 4);
    } else {
      EXPECT_FALSE(image.error.empty());
    }
  }
}

TEST(ImageDecoderTest, RefusesWhatIsNotAnAcceptablePicture) {
  const std::vector<unsigned char> png = fltest::PngBytes(32, 32);
  std::vector<unsigned char> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
  std::vector<unsigned char> garbage(500, 0x5a);
  const std::string bmpText = "BM this is not a supported format";
  std::vector<unsigned char> bmp(bmpText.begin(), bmpText.end());
  // A JPEG whose frame header declares 8 x 8 pixels of four components (CMYK), then its end.
  const std::vector<unsigned char> cmyk = {0xFF, 0xD8, 0xFF, 0xC0, 0, 20, 8,    0, 8, 0,    8, 4,    1,
                                           0x11, 0,    2,    0x11, 0, 3,  0x11, 0, 4, 0x11, 0, 0xFF, 0xD9};
  // A JPEG with tables only: no frame header before the end.
  const std::vector<unsigned char> noFrame = {0xFF, 0xD8, 0xFF, 0xFE, 0, 4, 'h', 'i', 0xFF, 0xD9};
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
    fl::ImageCaps caps;
    const char* errorStart;
  };
  const std::vector<Case> cases = {
      {"empty", {}, {}, "empty image"},
      {"garbage", garbage, {}, "not a PNG or JPEG image"},
      {"another format", bmp, {}, "not a PNG or JPEG image"},
      {"truncated", truncated, {}, "image cannot be decoded"},
      {"a CMYK JPEG", cmyk, {}, "image cannot be decoded (JPEG of 4 colour components"},
      {"a JPEG without a frame", noFrame, {}, "image cannot be decoded (no frame header"},
      {"wider than the cap",
       png,
       {31, 2048, 1 << 20},
       "image of 32 x 32 pixels is over the limit of 31 x 2048"},
      {"taller than the cap", png, {2048, 16, 1 << 20}, "image of 32 x 32 pixels is over the limit"},
      {"more bytes than the cap", png, {2048, 2048, png.size() - 1}, "image larger than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fl::DecodedImage d = fl::ImageDecoder::Decode(c.bytes, c.caps);
    EXPECT_FALSE(d.Ok());
    EXPECT_EQ(d.error.rfind(c.errorStart, 0), 0u) << d.error;
  }
}

TEST(ImageDecoderTest, AHugeDeclaredSizeIsRefusedFromTheHeader) {
  // 100000 x 100000 RGBA would be 40 GB; the header check refuses it with the caps' reason, not
  // with a decoder failure after an allocation attempt.
  const fl::DecodedImage d = fl::ImageDecoder::Decode(fltest::PngHeaderDeclaring(100000, 100000));
  EXPECT_FALSE(d.Ok());
  EXPECT_EQ(d.error, "image of 100000 x 100000 pixels is over the limit of 2048 x 2048");
  // The engine's own side limit holds even when the caller's caps are larger.
  const fl::DecodedImage big =
      fl::ImageDecoder::Decode(fltest::PngHeaderDeclaring(9000, 10), fl::ImageCaps{100000, 100000, 1 << 20});
  EXPECT_EQ(big.error, "image of 9000 x 10 pixels is over the limit of 8192 x 8192");
}

}  // namespace
