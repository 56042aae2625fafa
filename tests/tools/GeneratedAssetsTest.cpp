// The sounds and pictures made by tools/assetgen and kept in data/: each one is there, decodes,
// and has the size, length and level the game expects of it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/ClassInfo.h"
#include "platform/render/WorldRenderer.h"
#include "support/PictureFile.h"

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
      {"checkpoint.wav", 0.3, 1.5, false}, {"menumusic.wav", 60.0, 90.0, true},
      {"ridemusic.wav", 60.0, 90.0, true}, {"button.wav", 0.02, 0.3, false},
      {"flip.wav", 0.2, 1.2, false},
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

// A music track is over a minute of music, not a short loop repeated: shifted by any whole
// second it differs from itself throughout.
TEST(GeneratedAssets, MusicDoesNotRepeatBeforeItLoops) {
  for (const char* name : {"menumusic.wav", "ridemusic.wav"}) {
    SCOPED_TRACE(name);
    fl::AudioClipPtr clip = fl::AudioClip::Load(kData, name);
    ASSERT_TRUE(clip);
    const auto& s = clip->Samples();
    const auto rate = static_cast<std::size_t>(clip->SampleRate());
    double energy = 0;
    for (float v : s) energy += static_cast<double>(v) * v;
    float closest = 1;
    for (std::size_t shift = rate; shift + rate < s.size(); shift += rate) {
      double diff = 0;
      for (std::size_t i = 0; i < s.size(); ++i) {
        const double d = s[i] - s[(i + shift) % s.size()];
        diff += d * d;
      }
      closest = std::min(closest, static_cast<float>(diff / energy));
    }
    // A repeat would give 0; two unrelated stretches of music about 2.
    EXPECT_GT(closest, 0.3f);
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
    const std::string file = (kData / "textures" / c.name).string();
    const fltest::PictureFile picture = fltest::LoadPicture(file);
    ASSERT_TRUE(picture.Ok()) << picture.error;
    const int w = picture.width, h = picture.height, channels = picture.channels;
    const unsigned char* px = picture.rgba.data();
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
    EXPECT_EQ(channels, 4);
    auto alpha = [&](int x, int y) { return px[(y * w + x) * 4 + 3]; };
    // Shapes on a clear background: clear corners, something drawn in the middle.
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(w - 1, h - 1), 0);
    EXPECT_GT(alpha(w / 2, h / 2), 100);
  }
}

// Buttons are tinted by the widget that draws them, so their face is white.
TEST(GeneratedAssets, ButtonFacesAreWhiteForTinting) {
  for (const char* name : {"button.png", "button_wide.png"}) {
    SCOPED_TRACE(name);
    const fltest::PictureFile picture = fltest::LoadPicture((kData / "textures" / name).string());
    ASSERT_TRUE(picture.Ok()) << picture.error;
    const int w = picture.width, h = picture.height;
    const unsigned char* px = picture.rgba.data();
    const unsigned char* centre = px + ((h / 3) * w + w / 2) * 4;
    EXPECT_GE(centre[0], 235);
    EXPECT_EQ(centre[0], centre[1]);
    EXPECT_EQ(centre[1], centre[2]);
    EXPECT_EQ(centre[3], 255);
  }
}

// The ground's textures: opaque, repeating across their width without a seam, and ending at
// the bottom in the colour the level's ground shows on its front face below the band, so the
// two meet without an edge.
TEST(GeneratedAssets, GroundTexturesTileAndMeetTheFaceBelow) {
  struct Case {
    const char* texture;
    const char* level;  // a level of that look
  } cases[] = {
      {"textures/ground_meadow.png", "Level1.json"},
      {"textures/ground_desert.png", "Level6.json"},
      {"textures/ground_night.png", "Level11.json"},
      {"textures/ground_snow.png", "Level16.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texture);
    const fltest::PictureFile picture = fltest::LoadPicture((kData / c.texture).string());
    ASSERT_TRUE(picture.Ok()) << picture.error;
    const int w = picture.width, h = picture.height;
    const unsigned char* px = picture.rgba.data();
    ASSERT_EQ(w, 384);
    ASSERT_EQ(h, 192);
    auto at = [&](int x, int y, int k) { return static_cast<int>(px[(y * w + x) * 4 + k]); };
    for (int y = 0; y < h; y += 7)
      for (int x = 0; x < w; x += 5) ASSERT_EQ(at(x, y, 3), 255);
    // The step from one column to the next, summed down blocks of rows so that single specks
    // cancel out and only a change of the whole colour (a seam) counts.
    auto step = [&](int x0, int x1) {
      long total = 0;
      for (int y0 = 0; y0 + 16 <= h; y0 += 16)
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

    // The level's ground wears this texture, and its front face below the band is lit to the
    // colour of the texture's bottom rows.
    std::ifstream file(kData / "templates" / c.level);
    const fl::Json level = fl::Json::parse(file, nullptr, false);
    ASSERT_FALSE(level.is_discarded());
    const fl::Json* mesh = nullptr;
    std::function<void(const fl::Json&)> find = [&](const fl::Json& n) {
      if (mesh) return;
      if (n.is_object()) {
        if (n.value("type", "") == "MeshRenderer" && n.value("shape", "") == "groundStrip") mesh = &n;
        for (const auto& [key, v] : n.items()) find(v);
      } else if (n.is_array()) {
        for (const auto& v : n) find(v);
      }
    };
    find(level);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ((*mesh)["texture"], c.texture);
    const std::string front = (*mesh)["frontColor"].get<std::string>();
    ASSERT_EQ(front.size(), 7u);
    const float light = fl::WorldRenderer::Shade({1, 1, 1, 1}, {0, 0, -1}).r;
    for (int k = 0; k < 3; ++k) {
      const float channel = static_cast<float>(std::stoi(front.substr(1 + 2 * k, 2), nullptr, 16));
      for (int x = 0; x < w; x += 3) ASSERT_NEAR(at(x, h - 1, k), channel * light, 3.0f) << "at column " << x;
    }
  }
}

}  // namespace
