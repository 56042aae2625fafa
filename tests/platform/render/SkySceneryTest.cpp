// The sky's scenery rows, clouds and their pictures: each style's rows keep inside their band,
// stand on a solid base and show their own features (snow caps, mesas' flat tops, lit
// windows); the rows scroll faster the nearer they are; clouds drift with time and come back
// round; the display paints it all and the clouds move on the screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/Display.h"
#include "platform/render/SkyBackdrop.h"
#include "platform/render/SkyScenery.h"
#include "platform/render/SkyStrip.h"
#include "support/EngineTestRuntime.h"

namespace fltest {
namespace {

const fl::Color kRock{0.4f, 0.45f, 0.55f, 1};
const fl::Color kAccent{1.0f, 0.9f, 0.4f, 1};

bool Near(const fl::Color& a, const fl::Color& b, float tolerance = 0.03f) {
  return std::fabs(a.r - b.r) < tolerance && std::fabs(a.g - b.g) < tolerance &&
         std::fabs(a.b - b.b) < tolerance;
}

// Share of the strip's well covered pixels that wear the accent colour.
float AccentShare(const fl::SkyStrip& s) {
  int covered = 0, accent = 0;
  for (int x = 0; x < s.Width(); ++x)
    for (int y = 0; y < s.Height(); ++y) {
      if (s.Coverage(x, y) < 0.99f) continue;
      ++covered;
      if (Near(s.At(x, y), kAccent)) ++accent;
    }
  return covered ? static_cast<float>(accent) / static_cast<float>(covered) : 0;
}

// The longest run of neighbouring columns whose silhouette stands at the same height, away
// from the bank at the bottom.
int LongestFlatTop(const fl::SkyStrip& s) {
  int best = 0, run = 0;
  for (int x = 1; x < s.Width(); ++x) {
    const int top = s.TopOf(x);
    run = top == s.TopOf(x - 1) && top > s.Height() / 3 ? run + 1 : 0;
    best = std::max(best, run);
  }
  return best;
}

struct RowCase {
  fl::SkyStyle style;
  fl::SkyLayerKind kind;
  const char* name;
};

class SkyRows : public ::testing::TestWithParam<RowCase> {};

TEST_P(SkyRows, StayWithinTheirBandOnASolidBase) {
  const RowCase c = GetParam();
  const int width = fl::SkyScenery::PeriodFor(1280, 720), height = 160;
  const fl::SkyStrip s = fl::SkyScenery::Paint({c.style, c.kind, 3, kRock, kAccent}, width, height, 1.0f);
  ASSERT_EQ(s.Width(), width);
  ASSERT_EQ(s.Height(), height);
  int lowest = height, highest = 0, atTheTop = 0;
  for (int x = 0; x < width; ++x) {
    EXPECT_GT(s.Coverage(x, 0), 0.99f) << "column " << x << " leaves a gap above the solid fill";
    const int top = s.TopOf(x);
    lowest = std::min(lowest, top);
    highest = std::max(highest, top);
    if (top >= height) ++atTheTop;
  }
  // Tall enough to read, with a shape (not a flat band), and not cut off by the band's top.
  EXPECT_GT(highest, height * 0.45f);
  EXPECT_GT(highest - lowest, height * 0.2f);
  EXPECT_LT(atTheTop, width / 50) << "the silhouette runs into the top of its band";
  // The strip is one period: the same seed makes the same picture.
  const fl::SkyStrip again = fl::SkyScenery::Paint({c.style, c.kind, 3, kRock, kAccent}, width, height, 1.0f);
  const fl::SkyStrip other = fl::SkyScenery::Paint({c.style, c.kind, 4, kRock, kAccent}, width, height, 1.0f);
  int same = 0, differs = 0;
  for (int x = 0; x < width; ++x) {
    same += s.TopOf(x) == again.TopOf(x);
    differs += s.TopOf(x) != other.TopOf(x);
  }
  EXPECT_EQ(same, width);
  EXPECT_GT(differs, width / 10) << "another seed should make other scenery";
  // On a tiny screen the shapes shrink with it and still stand on a solid base.
  const fl::SkyStrip tiny = fl::SkyScenery::Paint({c.style, c.kind, 3, kRock, kAccent}, 320, 24, 0.25f);
  for (int x = 0; x < 320; ++x) ASSERT_GT(tiny.Coverage(x, 0), 0.99f) << "column " << x;
}

INSTANTIATE_TEST_SUITE_P(
    EveryStyle, SkyRows,
    ::testing::Values(RowCase{fl::SkyStyle::Meadow, fl::SkyLayerKind::Far, "MeadowMountains"},
                      RowCase{fl::SkyStyle::Meadow, fl::SkyLayerKind::Mid, "MeadowHills"},
                      RowCase{fl::SkyStyle::Meadow, fl::SkyLayerKind::Near, "MeadowTrees"},
                      RowCase{fl::SkyStyle::Desert, fl::SkyLayerKind::Far, "DesertMesas"},
                      RowCase{fl::SkyStyle::Desert, fl::SkyLayerKind::Mid, "DesertDunes"},
                      RowCase{fl::SkyStyle::Desert, fl::SkyLayerKind::Near, "DesertCacti"},
                      RowCase{fl::SkyStyle::Night, fl::SkyLayerKind::Far, "NightCity"},
                      RowCase{fl::SkyStyle::Night, fl::SkyLayerKind::Mid, "NightHills"},
                      RowCase{fl::SkyStyle::Night, fl::SkyLayerKind::Near, "NightRooftops"},
                      RowCase{fl::SkyStyle::Snow, fl::SkyLayerKind::Far, "SnowMountains"},
                      RowCase{fl::SkyStyle::Snow, fl::SkyLayerKind::Mid, "SnowHills"},
                      RowCase{fl::SkyStyle::Snow, fl::SkyLayerKind::Near, "SnowPines"}),
    [](const ::testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

TEST(SkyScenery, EachStyleShowsItsOwnFeatures) {
  const int width = fl::SkyScenery::PeriodFor(1280, 720), height = 190;
  auto far = [&](fl::SkyStyle style) {
    return fl::SkyScenery::Paint({style, fl::SkyLayerKind::Far, 2, kRock, kAccent}, width, height, 1.0f);
  };
  // Snow caps on the snowy peaks, far fewer on the meadow's.
  const float snowCaps = AccentShare(far(fl::SkyStyle::Snow));
  EXPECT_GT(snowCaps, 0.04f);
  EXPECT_LT(AccentShare(far(fl::SkyStyle::Meadow)), snowCaps / 2);
  // Lit windows in the city, but most of each tower dark.
  const float lit = AccentShare(far(fl::SkyStyle::Night));
  EXPECT_GT(lit, 0.01f);
  EXPECT_LT(lit, 0.3f);
  // Mesas have flat tops; jagged peaks do not.
  EXPECT_GT(LongestFlatTop(far(fl::SkyStyle::Desert)), 30);
  EXPECT_LT(LongestFlatTop(far(fl::SkyStyle::Snow)), 12);
  // A snowy near row stands on a white bank, and its fill below is white too.
  const fl::SkyScenery::Look pines{fl::SkyStyle::Snow, fl::SkyLayerKind::Near, 2, kRock, kAccent};
  const fl::SkyStrip near = fl::SkyScenery::Paint(pines, width, 120, 1.0f);
  EXPECT_TRUE(Near(near.At(5, 0), fl::SkyScenery::GroundColor(pines)));
  EXPECT_FALSE(Near(fl::SkyScenery::GroundColor(pines), kRock));
}

TEST(SkyStrip, WrappingShapesComeBackInAtTheOtherSide) {
  fl::SkyStrip wraps(100, 20, true), clips(100, 20, false);
  for (fl::SkyStrip* s : {&wraps, &clips}) s->FillCircle(1, 10, 5, kRock);
  EXPECT_GT(wraps.Coverage(98, 10), 0.9f);
  EXPECT_EQ(clips.Coverage(98, 10), 0.0f);
  EXPECT_GT(clips.Coverage(1, 10), 0.9f);
  // Soft edges: a rectangle's half-covered border pixels, its inside full.
  fl::SkyStrip r(10, 10, false);
  r.FillRect(2.5f, 2, 6, 5.5f, kRock);
  EXPECT_NEAR(r.Coverage(2, 3), 0.5f, 0.01f);
  EXPECT_NEAR(r.Coverage(4, 5), 0.5f, 0.01f);
  EXPECT_NEAR(r.Coverage(4, 3), 1.0f, 0.01f);
  EXPECT_EQ(r.Coverage(7, 3), 0.0f);
  EXPECT_EQ(r.TopOf(4), 6);
  // The texture's rows run from the top: the rectangle is in the lower half.
  const std::vector<std::uint32_t> argb = r.Argb();
  EXPECT_EQ(argb[3 * 10 + 4] >> 24, 0u);
  EXPECT_EQ(argb[(9 - 3) * 10 + 4] >> 24, 255u);
}

fl::SkyBackdrop& StyledSky(EngineTestRuntime& t, const char* style) {
  fl::SceneObject* o = t.Build(
      {{"name", "Sky"},
       {"components",
        {{{"type", "SkyBackdrop"}, {"style", style}, {"hillLayers", 3}, {"clouds", 6}, {"seed", 7}}}}});
  return *o->GetComponent<fl::SkyBackdrop>();
}

TEST(SkyBackdrop, RowsGoFromFarToNearAndScrollFasterTheNearerTheyAre) {
  EngineTestRuntime t;
  fl::SkyBackdrop& sky = StyledSky(t, "desert");
  ASSERT_EQ(sky.LayerCount(), 3);
  EXPECT_EQ(sky.Kind(0), fl::SkyLayerKind::Far);
  EXPECT_EQ(sky.Kind(1), fl::SkyLayerKind::Mid);
  EXPECT_EQ(sky.Kind(2), fl::SkyLayerKind::Near);
  const fl::Vector3 eye{40, 3, -11};
  float lastShift = 0, lastParallax = 0, lastBase = 1e9f;
  for (int i = 0; i < sky.LayerCount(); ++i) {
    const fl::SkyBackdrop::HillLayer l = sky.Layer(i, 720, eye, 70);
    EXPECT_GT(sky.LayerParallax(i), lastParallax) << "layer " << i;
    EXPECT_LT(sky.LayerParallax(i), 1.0f) << "scenery scrolls slower than the course";
    EXPECT_GT(l.shift, lastShift) << "layer " << i;
    EXPECT_LT(l.base, lastBase) << "nearer rows stand lower on the screen";
    lastShift = l.shift;
    lastParallax = sky.LayerParallax(i);
    lastBase = l.base;
  }
  // The mountains rise over the hills and the near row in front of them.
  const auto top = [&](int i) {
    const fl::SkyBackdrop::HillLayer l = sky.Layer(i, 720, eye, 70);
    return l.base + l.amplitude;
  };
  EXPECT_GT(top(0), top(1));
  EXPECT_GT(top(0), top(2));
  // Colours of their own when given, the faded hill colour when not.
  sky.farColor = {0.9f, 0.1f, 0.1f, 1};
  EXPECT_TRUE(Near(sky.Layer(0, 720, eye, 70).color, sky.farColor));
  EXPECT_FALSE(Near(sky.Layer(1, 720, eye, 70).color, sky.farColor));
  // Without a style the same rows are soft hills.
  sky.style = "";
  for (int i = 0; i < sky.LayerCount(); ++i) EXPECT_EQ(sky.Kind(i), fl::SkyLayerKind::Hills);
}

TEST(SkyBackdrop, CloudsDriftWithTimeAndComeBackRound) {
  EngineTestRuntime t;
  fl::SkyBackdrop& sky = StyledSky(t, "meadow");
  const fl::Vector3 eye{0, 2, -11};
  ASSERT_EQ(sky.CloudCount(), 6);
  for (int i = 0; i < sky.CloudCount(); ++i) {
    const fl::SkyBackdrop::Cloud a = sky.CloudAt(i, 0, 1280, 720, eye, 70);
    EXPECT_GT(a.width, 50);
    EXPECT_GT(a.height, 20);
    EXPECT_LT(a.y + a.height, 720 * 0.6f) << "clouds keep to the upper sky";
    // A second later it has moved on with the wind, unless it just came back round.
    const fl::SkyBackdrop::Cloud b = sky.CloudAt(i, 1, 1280, 720, eye, 70);
    if (b.x > a.x) {
      EXPECT_GT(b.x - a.x, 2.0f);
      EXPECT_LT(b.x - a.x, 40.0f);
    }
    // Over a long while it always stays on or just beside the screen, and wraps round.
    int wraps = 0;
    float last = a.x;
    for (double time = 0; time < 600; time += 0.5) {
      const fl::SkyBackdrop::Cloud c = sky.CloudAt(i, time, 1280, 720, eye, 70);
      EXPECT_GE(c.x, -static_cast<float>(c.width) - 1);
      EXPECT_LE(c.x, 1280.0f);
      if (c.x < last - 100) ++wraps;
      last = c.x;
    }
    EXPECT_GT(wraps, 0) << "cloud " << i << " never came back round";
    // The camera riding on moves the clouds back a little: far less than the far mountains.
    const float moved =
        sky.CloudAt(i, 0, 100000, 720, {10, 2, -11}, 70).x - sky.CloudAt(i, 0, 100000, 720, eye, 70).x;
    EXPECT_LT(moved, 0.0f);
    EXPECT_GT(moved, -(sky.Layer(0, 720, {10, 2, -11}, 70).shift - sky.Layer(0, 720, eye, 70).shift));
  }
}

TEST(SkyBackdrop, TheDisplayPaintsTheSceneryAndTheCloudsMoveOnTheScreen) {
  EngineTestRuntime t;
  fl::Display& d = fl::AddDisplayModule(t.rt(), {.headless = true, .width = 320, .height = 180});
  ASSERT_TRUE(d.CanDraw());
  t.Build({{"name", "Main Camera"},
           {"tag", "MainCamera"},
           {"position", {0, 2, -11}},
           {"components", {{{"type", "Camera"}}}}});
  fl::SkyBackdrop& sky = StyledSky(t, "night");
  sky.stars = 120;
  sky.moon = true;
  sky.cloudColor = {1, 1, 1, 1};
  t.Frames(1);
  std::vector<std::uint8_t> first, later;
  int w = 0, h = 0;
  ASSERT_TRUE(d.Capture(first, w, h));
  t.Seconds(20);
  ASSERT_TRUE(d.Capture(later, w, h));
  ASSERT_EQ(first.size(), later.size());
  // Only the sky above the scenery changes: clouds moved; the rows stand where they were.
  auto changedRows = [&](int from, int to) {
    int changed = 0;
    for (int y = from; y < to; ++y)
      for (int x = 0; x < w; ++x) {
        const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
        changed += std::abs(static_cast<int>(first[i]) - static_cast<int>(later[i])) > 10;
      }
    return changed;
  };
  EXPECT_GT(changedRows(0, h / 3), w / 2);
  EXPECT_EQ(changedRows(h - 10, h), 0);
  // The moon, high on the right, is the brightest thing in the night sky.
  const std::size_t moon = (static_cast<std::size_t>(h * 0.18f) * w + static_cast<std::size_t>(w * 0.8f)) * 4;
  EXPECT_GT(first[moon], 200);
}

}  // namespace
}  // namespace fltest
