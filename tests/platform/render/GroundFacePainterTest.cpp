// The textured face of the ground: strips that hang from the surface line, cover the screen
// without gaps, and walk along the texture in step with the ground (no seam where it repeats).

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/render/GroundFacePainter.h"

namespace {

using Strip = fl::GroundFacePainter::Strip;

// A face from screen x = -50 to 1330 over ground x = 0 to 40 m, rising 100 pixels.
fl::GroundFace Slope(const std::string* texture) {
  fl::GroundFace f;
  f.texture = texture;
  f.tile = 4;
  f.samples = {{-50, 500, 600, 0}, {640, 450, 550, 20}, {1330, 400, 500, 40}};
  return f;
}

TEST(GroundFacePainterTest, StripsCoverTheScreenHangingFromTheSurface) {
  const std::string tex = "textures/ground.png";
  std::vector<Strip> strips;
  fl::GroundFacePainter::Strips(Slope(&tex), 256, 1280, 8, strips);
  ASSERT_FALSE(strips.empty());
  EXPECT_FLOAT_EQ(strips.front().x, 0.0f);
  float right = 0;
  for (const Strip& s : strips) {
    EXPECT_NEAR(s.x, right, 1e-3f) << "a gap or an overlap between strips";
    // On whole pixels, also where a strip is split at the texture's edge.
    EXPECT_EQ(s.x, std::round(s.x));
    EXPECT_EQ(s.width, std::round(s.width));
    EXPECT_GT(s.width, 0.0f);
    right = s.x + s.width;
    // The strip's top is the surface at its middle; the band is 100 pixels deep.
    const float mid = s.x + 8 * 0.5f;
    const float expected = mid < 640 ? 500 - (mid + 50) / 690 * 50 : 450 - (mid - 640) / 690 * 50;
    EXPECT_NEAR(s.y, expected, 4.0f) << "at x " << s.x;
    EXPECT_NEAR(s.height, 100.0f, 1e-3f);
    EXPECT_GE(s.srcX, 0);
    EXPECT_LE(s.srcX + s.srcWidth, 256);
  }
  EXPECT_NEAR(right, 1280.0f, 1e-3f);
}

TEST(GroundFacePainterTest, TheTextureRunsOnAcrossStripsAndItsOwnEdge) {
  const std::string tex = "textures/ground.png";
  std::vector<Strip> strips;
  fl::GroundFacePainter::Strips(Slope(&tex), 256, 1280, 8, strips);
  int splits = 0;
  for (std::size_t i = 1; i < strips.size(); ++i) {
    const Strip& a = strips[i - 1];
    const Strip& b = strips[i];
    // Where one strip's columns end the next one's begin (one texel of rounding either way).
    const int next = (a.srcX + a.srcWidth) % 256;
    const int d = std::abs(b.srcX - next);
    EXPECT_TRUE(d <= 1 || d >= 255) << "seam between strips " << i - 1 << " and " << i;
    if (a.srcX + a.srcWidth == 256 && b.srcX == 0) ++splits;
  }
  // 4 m of ground per repeat over 40 m: the texture's edge is crossed about nine times on screen.
  EXPECT_GE(splits, 8);
}

TEST(GroundFacePainterTest, StripsNarrowWhereTheLineIsSteepSoTheLipHasNoSteps) {
  const std::string tex = "textures/ground.png";
  // Flat, then a climb of 30 degrees on the screen, a wall, and flat again.
  fl::GroundFace f;
  f.texture = &tex;
  f.tile = 6;
  f.samples = {
      {0, 500, 600, 0}, {300, 500, 600, 3}, {700, 269, 369, 7}, {701, 100, 200, 7.01f}, {1280, 100, 200, 13}};
  auto surface = [&](float x) {
    for (std::size_t i = 0; i + 1 < f.samples.size(); ++i) {
      const auto& a = f.samples[i];
      const auto& b = f.samples[i + 1];
      if (x <= b.x) return a.top + (b.top - a.top) * (x - a.x) / (b.x - a.x);
    }
    return f.samples.back().top;
  };
  std::vector<Strip> strips;
  fl::GroundFacePainter::Strips(f, 384, 1280, 8, strips);
  int steepStrips = 0;
  float right = 0;
  for (const Strip& s : strips) {
    EXPECT_NEAR(s.x, right, 1e-3f);
    right = s.x + s.width;
    if (s.x + s.width > 700) continue;  // the wall and beyond
    SCOPED_TRACE(testing::Message() << "strip at " << s.x << ", " << s.width << " wide");
    // Its flat top is within a pixel (and a half, for the rounding to whole pixels) of the
    // surface at both its edges.
    EXPECT_NEAR(s.y, surface(s.x), 1.5f);
    EXPECT_NEAR(s.y, surface(s.x + s.width), 1.5f);
    if (s.x >= 300 && s.x + s.width <= 700) ++steepStrips;
  }
  EXPECT_NEAR(right, 1280.0f, 1e-3f);
  // 400 pixels of climb in strips of one pixel; the flat stretches keep their wide strips.
  EXPECT_GE(steepStrips, 390);
  EXPECT_LT(strips.size(), 300u / 8 + 400u + 1280u / 8);
}

TEST(GroundFacePainterTest, NothingToHangWithoutALineOrATexture) {
  std::vector<Strip> strips;
  fl::GroundFace f;
  f.samples = {{0, 500, 600, 0}};
  fl::GroundFacePainter::Strips(f, 256, 1280, 8, strips);
  EXPECT_TRUE(strips.empty());
  const std::string tex = "t";
  fl::GroundFacePainter::Strips(Slope(&tex), 0, 1280, 8, strips);
  EXPECT_TRUE(strips.empty());
}

TEST(GroundFacePainterTest, TheSkyStopsWhereTheGroundCoversTheScreenToItsBottom) {
  // A face over the left part of the screen only, its surface sloping down from 400 to 500.
  fl::GroundFace f;
  f.samples = {{-10, 400, 450, 0, 900}, {650, 500, 550, 10, 900}};
  std::vector<float> floor;
  fl::GroundFacePainter::Floor({f}, 1280, 720, 64, floor);
  ASSERT_EQ(floor.size(), 20u);
  // Each column is covered below the lowest the surface comes in it.
  EXPECT_FLOAT_EQ(floor[0], std::ceil(400 + 74.0f / 660 * 100));
  EXPECT_FLOAT_EQ(floor[9], std::ceil(400 + 650.0f / 660 * 100));
  // Past the face's end nothing covers the screen.
  for (std::size_t k = 11; k < floor.size(); ++k) EXPECT_FLOAT_EQ(floor[k], 720.0f);
  // A face that ends above the screen's bottom (a thin ground seen from far) covers nothing.
  f.samples[0].base = f.samples[1].base = 700;
  fl::GroundFacePainter::Floor({f}, 1280, 720, 64, floor);
  for (float y : floor) EXPECT_FLOAT_EQ(y, 720.0f);
}

}  // namespace
