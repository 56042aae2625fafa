// The level pictures the level tool draws for the level selects (data/textures/level_N.png):
// each decodes at 192 x 108 and shows its own course, the ground in the level's colour under
// the level's ground line and none above it, the level's sky at the top.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/ClassInfo.h"
#include "support/PictureFile.h"

namespace {

const std::filesystem::path kData = FLIPLINE_SOURCE_DATA_DIR;
constexpr int kWidth = 192, kHeight = 108;

struct Rgb {
  float r = 0, g = 0, b = 0;
};

Rgb Hex(const std::string& s) {
  auto part = [&](int i) {
    return static_cast<float>(std::stoi(s.substr(1 + i * 2, 2), nullptr, 16)) / 255.0f;
  };
  return {part(0), part(1), part(2)};
}

float Distance(Rgb a, Rgb b) {
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

// How far a colour is from the ground's colour darkened by any share up to a half (the ground
// darkens with depth in the picture).
float FromGround(Rgb c, Rgb ground) {
  float best = 1e9f;
  for (int i = 0; i <= 50; ++i) {
    const float k = 1.0f - 0.5f * static_cast<float>(i) / 50.0f;
    best = std::min(best, Distance(c, {ground.r * k, ground.g * k, ground.b * k}));
  }
  return best;
}

// What the picture needs to know of a level: its ground line, finish, sky and ground colours.
struct Level {
  std::vector<std::pair<float, float>> points;
  float finishX = 0;
  Rgb skyTop, ground;

  explicit Level(int n) {
    std::ifstream in(kData / "templates" / ("Level" + std::to_string(n) + ".json"));
    const fl::Json tree = fl::Json::parse(in);
    for (const fl::Json& child : tree["children"]) {
      for (const fl::Json& c : child.value("components", fl::Json::array())) {
        if (c["type"] == "SkyBackdrop") skyTop = Hex(c["topColor"]);
        if (c["type"] == "GroundStrip")
          for (const fl::Json& p : c["points"]) points.emplace_back(p[0].get<float>(), p[1].get<float>());
        // A textured ground is white under its texture; its top's colour is the look's.
        if (c["type"] == "MeshRenderer" && child.value("name", "") == "Ground")
          ground = Hex(c.contains("topColor") ? c["topColor"] : c["color"]);
      }
      if (child.value("tag", "") == "Finish") finishX = child["position"][0].get<float>();
    }
  }
  float GroundY(float x) const {
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
      auto [x0, y0] = points[i];
      auto [x1, y1] = points[i + 1];
      if (x0 <= x && x <= x1) return x1 == x0 ? y0 : y0 + (y1 - y0) * (x - x0) / (x1 - x0);
    }
    return points.back().second;
  }
};

// The picture's frame as the level tool lays it out: the course from its first ground point to
// 12 m past the finish across the width, the ground line between 42 % and 80 % of the height
// from the top (heights stretched at most 14 times the lengths' scale). It draws at twice the
// size and averages down, so the frame is figured at that size.
struct Frame {
  float left, sx, sy, midY, midRow;
  explicit Frame(const Level& l) {
    const float w = kWidth * 2, h = kHeight * 2;
    left = l.points.front().first;
    const float right = std::min(l.points.back().first, l.finishX + 12.0f);
    sx = (w - 1) / (right - left);
    float low = 1e9f, high = -1e9f;
    for (auto [x, y] : l.points)
      if (x >= left && x <= right) low = std::min(low, y), high = std::max(high, y);
    sy = std::min((0.80f - 0.42f) * h / std::max(high - low, 0.01f), 14.0f * sx);
    midY = (low + high) / 2;
    midRow = (0.42f + 0.80f) / 2 * h;
  }
  // The ground line's row (picture pixels from the top) at a column of the picture.
  float SurfaceRow(const Level& l, int column) const {
    const float x = left + (2.0f * static_cast<float>(column) + 1.0f) / sx;
    return (midRow - (l.GroundY(x) - midY) * sy) / 2;
  }
};

TEST(LevelPicturesTest, EachShowsItsCourseInItsColours) {
  for (int n = 1; n <= 20; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    const Level level(n);
    ASSERT_GT(level.points.size(), 2u);
    ASSERT_GT(level.finishX, 0);
    const std::string file = (kData / "textures" / ("level_" + std::to_string(n) + ".png")).string();
    const fltest::PictureFile picture = fltest::LoadPicture(file);
    ASSERT_TRUE(picture.Ok()) << picture.error;
    const int w = picture.width, h = picture.height;
    const unsigned char* px = picture.rgba.data();
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    auto at = [&](int x, int y) {
      const unsigned char* p = px + (y * w + x) * 4;
      return Rgb{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    };
    const Frame frame(level);
    // A snowfield is as pale as the sky over it: only darker grounds can be told from the sky.
    const bool paleGround =
        0.2126f * level.ground.r + 0.7152f * level.ground.g + 0.0722f * level.ground.b > 0.7f;
    int columns = 0, groundBelow = 0, clearAbove = 0, skyAtTop = 0;
    for (int x = 0; x < w; ++x) {
      const int row = static_cast<int>(std::floor(frame.SurfaceRow(level, x)));
      ASSERT_GT(row, 10) << "column " << x;
      ASSERT_LT(row, h - 6) << "column " << x;
      ++columns;
      // Posts, flags and obstacles cover the odd column; the ground line shows in nearly all.
      if (FromGround(at(x, row + 4), level.ground) < 0.03f) ++groundBelow;
      if (FromGround(at(x, row - 5), level.ground) > 0.03f) ++clearAbove;
      if (Distance(at(x, 0), level.skyTop) < 0.03f) ++skyAtTop;
    }
    EXPECT_GT(groundBelow, columns * 9 / 10) << "the ground under the level's ground line";
    if (!paleGround) {
      EXPECT_GT(clearAbove, columns * 9 / 10) << "no ground above the level's ground line";
    }
    EXPECT_GT(skyAtTop, columns * 8 / 10) << "the level's sky at the top";  // a night sky has stars
    // The picture is not the same at every column: the course has hills and dips.
    float lowest = 1e9f, highest = -1e9f;
    for (int x = 0; x < w; ++x) {
      lowest = std::min(lowest, frame.SurfaceRow(level, x));
      highest = std::max(highest, frame.SurfaceRow(level, x));
    }
    EXPECT_GT(highest - lowest, 10) << "a course with some shape to it";
  }
}

}  // namespace
