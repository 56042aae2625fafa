// The scenery behind the main menu follows the player's progress: the look of the highest open
// level (five levels to a look), on a tiny scene and on the main scene, whose backdrop's sky is
// the very sky of the levels of that look.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "flow/MenuBackdrop.h"
#include "platform/core/ClassInfo.h"
#include "platform/render/Display.h"
#include "platform/render/SkyBackdrop.h"
#include "platform/store/KeyValueStore.h"
#include "support/TestRuntime.h"

namespace fltest {
namespace {

TEST(MenuBackdropTest, PicksTheLookOfTheHighestOpenLevel) {
  struct Case {
    int levelMax;
    int look;
  };
  const Case cases[] = {{-3, 0}, {0, 0},  {1, 0},  {5, 0},  {6, 1},  {8, 1},  {10, 1},
                        {11, 2}, {15, 2}, {16, 3}, {17, 3}, {20, 3}, {21, 3}, {1000, 3}};
  for (const Case& c : cases) EXPECT_EQ(MenuBackdrop::LookFor(c.levelMax, 5, 4), c.look) << c.levelMax;
  EXPECT_EQ(MenuBackdrop::LookFor(8, 5, 1), 0) << "a single backdrop serves every level";
  EXPECT_EQ(MenuBackdrop::LookFor(8, 5, 0), -1) << "no backdrop to show";
}

TEST(MenuBackdropTest, ShowsOnlyTheBackdropOfTheHighestOpenLevel) {
  struct Case {
    bool stored;
    int levelMax;
    const char* shown;
  };
  const Case cases[] = {{false, 0, "A"}, {true, 4, "A"}, {true, 7, "B"}, {true, 12, "C"}, {true, 21, "C"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.levelMax));
    TestRuntime t;
    if (c.stored) t->Store().SetInt("levelMax", c.levelMax);
    t.Build({{"name", "Backdrop"},
             {"components", {{{"type", "MenuBackdrop"}, {"levelsPerLook", 5}}}},
             {"children",
              {{{"name", "A"}}, {{"name", "B"}, {"active", false}}, {{"name", "C"}, {"active", false}}}}});
    t.Frames(1);
    for (const char* name : {"A", "B", "C"})
      EXPECT_EQ(t->FindAny(std::string("Backdrop/") + name)->ActiveSelf(), std::string(name) == c.shown)
          << name;
  }
}

// The sky colour at the top of a level's own sky, as the level tool wrote it.
fl::Color LevelSkyTop(int level) {
  std::ifstream in(std::string(FLIPLINE_SOURCE_DATA_DIR) + "/templates/Level" + std::to_string(level) +
                   ".json");
  const fl::Json tree = fl::Json::parse(in);
  for (const fl::Json& child : tree["children"])
    for (const fl::Json& c : child.value("components", fl::Json::array()))
      if (c["type"] == "SkyBackdrop") {
        const std::string hex = c["topColor"];
        auto part = [&](int i) {
          return static_cast<float>(std::stoi(hex.substr(1 + i * 2, 2), nullptr, 16)) / 255.0f;
        };
        return {part(0), part(1), part(2), 1};
      }
  ADD_FAILURE() << "no sky in level " << level;
  return {};
}

TEST(MenuBackdropTest, TheMainMenuStandsInTheLookOfTheLevelThePlayerIsUpTo) {
  struct Case {
    int levelMax;  // 0: a first start, nothing stored
    const char* look;
    int sameSkyAs;
  };
  const Case cases[] = {{0, "Meadow", 1},  {3, "Meadow", 3}, {8, "Desert", 8},
                        {12, "Night", 12}, {17, "Snow", 17}, {21, "Snow", 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE("levelMax " + std::to_string(c.levelMax));
    TestRuntime t;
    if (c.levelMax) t->Store().SetInt("levelMax", c.levelMax);
    t->LoadSceneNow(t->Build().IndexOf("Main"));
    t.Frames(2);
    for (const char* look : {"Meadow", "Desert", "Night", "Snow"})
      EXPECT_EQ(t->FindAny(std::string("MenuBackdrop/") + look)->ActiveSelf(), std::string(look) == c.look)
          << look;
    std::vector<fl::SkyBackdrop*> skies;
    for (fl::SkyBackdrop* s : t->FindObjectsOfType<fl::SkyBackdrop>())
      if (s->IsActiveAndEnabled()) skies.push_back(s);
    ASSERT_EQ(skies.size(), 1u) << "one sky behind the menu";
    const fl::Color expected = LevelSkyTop(c.sameSkyAs);
    EXPECT_NEAR(skies[0]->topColor.r, expected.r, 1e-3f);
    EXPECT_NEAR(skies[0]->topColor.g, expected.g, 1e-3f);
    EXPECT_NEAR(skies[0]->topColor.b, expected.b, 1e-3f);
  }
}

// A level placed in the main scene rides under its own sky, whatever the menu's backdrop shows.
TEST(MenuBackdropTest, APlacedLevelKeepsItsOwnSky) {
  struct Case {
    int levelMax, placed;
  };
  for (const Case& c : {Case{1, 17}, Case{17, 2}, Case{8, 12}}) {
    SCOPED_TRACE("levelMax " + std::to_string(c.levelMax) + ", level " + std::to_string(c.placed));
    TestRuntime t;
    fl::Display& display = fl::AddDisplayModule(t.rt(), {.headless = true, .width = 320, .height = 180});
    t->Store().SetInt("levelMax", c.levelMax);
    t->LoadSceneNow(t->Build().IndexOf("Main"));
    t.Frames(1);
    ASSERT_NE(t->Instantiate("Level" + std::to_string(c.placed), {}, fl::Quaternion::Identity()), nullptr);
    t.Frames(2);
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(display.Capture(rgba, w, h));
    const fl::Color top = LevelSkyTop(c.placed);
    // The middle of the top row: sky, clear of the head-up display's corners.
    const std::size_t i = (static_cast<std::size_t>(w) / 2) * 4;
    EXPECT_NEAR(rgba[i] / 255.0f, top.r, 0.04f);
    EXPECT_NEAR(rgba[i + 1] / 255.0f, top.g, 0.04f);
    EXPECT_NEAR(rgba[i + 2] / 255.0f, top.b, 0.04f);
  }
}

}  // namespace
}  // namespace fltest
