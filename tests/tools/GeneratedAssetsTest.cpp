// The sounds and pictures made by tools/assetgen and kept in data/: each one is there, decodes,
// and has the size, length and level the game expects of it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace {

const std::filesystem::path kData = FLIPLINE_SOURCE_DATA_DIR;

TEST(GeneratedAssets, SoundsDecodeWithSaneLengthAndLevel) {
  struct Case {
    const char* name;
    double minSeconds, maxSeconds;
    bool loop;
  };
  const Case cases[] = {
      {"engine.wav", 0.5, 1.0, true},      {"bonecrack.wav", 0.1, 0.8, false},
      {"impact.wav", 0.2, 1.0, false},     {"crowdgasp.wav", 1.2, 2.5, false},
      {"checkpoint.wav", 0.3, 1.5, false}, {"menumusic.wav", 8.0, 16.0, true},
      {"button.wav", 0.02, 0.3, false},    {"flip.wav", 0.2, 1.2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    fl::AudioClipPtr clip = fl::AudioClip::Load(kData, c.name, &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->SampleRate(), 22050);
    EXPECT_GE(clip->Length(), c.minSeconds);
    EXPECT_LE(clip->Length(), c.maxSeconds);
    const auto& s = clip->Samples();
    float peak = 0, meanStep = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      peak = std::max(peak, std::fabs(s[i]));
      if (i > 0) meanStep += std::fabs(s[i] - s[i - 1]);
    }
    meanStep /= static_cast<float>(s.size() - 1);
    EXPECT_GT(peak, 0.5f);   // loud enough to hear
    EXPECT_LT(peak, 0.99f);  // and not clipped
    if (c.loop) {
      // The jump from the last sample back to the first is no bigger than the sound's own steps.
      EXPECT_LT(std::fabs(s.front() - s.back()), 5 * meanStep);
    } else {
      EXPECT_LT(std::fabs(s.back()), 0.01f);  // a one-off ends in silence, without a click
    }
  }
}

TEST(GeneratedAssets, TexturesDecodeWithTheirSizes) {
  struct Case {
    const char* name;
    int width, height;
  };
  const Case cases[] = {
      {"button.png", 256, 96},
      {"button_wide.png", 512, 96},
      {"lock.png", 128, 128},
      {"arrow_left.png", 128, 128},
      {"arrow_right.png", 128, 128},
      {"tutorial_1.png", 512, 256},
      {"tutorial_1_touch.png", 512, 256},
      {"touch_throttle.png", 128, 128},
      {"touch_brake.png", 128, 128},
      {"touch_left.png", 128, 128},
      {"touch_right.png", 128, 128},
      {"touch_undo.png", 128, 128},
      {"touch_ollie.png", 128, 128},
      {"touch_esc.png", 128, 128},
      {"caption_bg.png", 512, 96},
      {"particle.png", 64, 64},
      {"logo.png", 512, 256},
      {"icon.png", 256, 256},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int w = 0, h = 0, channels = 0;
    const std::string file = (kData / "textures" / c.name).string();
    unsigned char* px = stbi_load(file.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(px, nullptr) << stbi_failure_reason();
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
    EXPECT_EQ(channels, 4);
    auto alpha = [&](int x, int y) { return px[(y * w + x) * 4 + 3]; };
    // Shapes on a clear background: clear corners, something drawn in the middle.
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(w - 1, h - 1), 0);
    EXPECT_GT(alpha(w / 2, h / 2), 100);
    stbi_image_free(px);
  }
}

// Buttons are tinted by the widget that draws them, so their face is white.
TEST(GeneratedAssets, ButtonFacesAreWhiteForTinting) {
  for (const char* name : {"button.png", "button_wide.png"}) {
    SCOPED_TRACE(name);
    int w = 0, h = 0, channels = 0;
    unsigned char* px = stbi_load((kData / "textures" / name).string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(px, nullptr);
    const unsigned char* centre = px + ((h / 3) * w + w / 2) * 4;
    EXPECT_GE(centre[0], 235);
    EXPECT_EQ(centre[0], centre[1]);
    EXPECT_EQ(centre[1], centre[2]);
    EXPECT_EQ(centre[3], 255);
    stbi_image_free(px);
  }
}

// The ground's atlases: opaque, repeating across their width without a seam, one plain colour
// under the front's rows that the front fades into.
TEST(GeneratedAssets, GroundTexturesTileAndKeepTheirRows) {
  for (const char* name : {"ground_meadow.png", "ground_desert.png", "ground_night.png", "ground_snow.png"}) {
    SCOPED_TRACE(name);
    int w = 0, h = 0, channels = 0;
    unsigned char* px = stbi_load((kData / "textures" / name).string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(px, nullptr) << stbi_failure_reason();
    ASSERT_EQ(w, 384);
    ASSERT_EQ(h, 512);
    auto at = [&](int x, int y, int k) { return static_cast<int>(px[(y * w + x) * 4 + k]); };
    for (int y = 0; y < h; y += 7)
      for (int x = 0; x < w; x += 5) ASSERT_EQ(at(x, y, 3), 255);
    // The step from one column to the next, summed down blocks of rows so that single specks
    // cancel out and only a change of the whole colour (a seam) counts.
    auto step = [&](int x0, int x1) {
      long total = 0;
      for (int y0 = 0; y0 < h; y0 += 16)
        for (int k = 0; k < 3; ++k) {
          long d = 0;
          for (int y = y0; y < y0 + 16; ++y) d += at(x1, y, k) - at(x0, y, k);
          total += std::labs(d);
        }
      return total;
    };
    std::vector<long> steps;
    for (int x = 0; x + 1 < w; ++x) steps.push_back(step(x, x + 1));
    std::sort(steps.begin(), steps.end());
    const long typical = steps[steps.size() / 2];
    EXPECT_LT(step(w - 1, 0), 2 * typical) << "typical step " << typical;
    // Columns apart differ much more than neighbours: the measure does see a seam.
    EXPECT_GT(step(w / 3, 0), 2 * typical);
    // The plain rows are one colour, and the front's last row has faded into it.
    for (int y = 320; y < 344; ++y)
      for (int x = 0; x < w; x += 3)
        for (int k = 0; k < 3; ++k) ASSERT_EQ(at(x, y, k), at(0, 330, k)) << "at " << x << ", " << y;
    for (int x = 0; x < w; x += 3)
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(at(x, 319, k), at(0, 330, k), 12) << "at " << x;
    stbi_image_free(px);
  }
}

}  // namespace
