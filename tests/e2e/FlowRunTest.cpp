// A whole run of the single-scene screens on a fresh data folder, from one input timeline: play
// (straight into level 1), ride it to the finish (the autopilot steers; it lets go at the
// finish), next level, crash, restart, back to the level select, open level 2.

#include <gtest/gtest.h>

#include "e2e/GameRun.h"

namespace fltest {
namespace {

TEST(FlowRun, FromTheMainMenuThroughTwoLevels) {
  auto dir = MakeTempDir("flow");
  std::string timeline = std::string(FLIPLINE_TEST_DATA_DIR) + "/flow/full_run.jsonl";
  GameRun r = RunGame("--scene Main --seconds 49 --autopilot --autopilot-stay --input " + timeline, dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("autopilot: level 0 finished"), std::string::npos) << r.output;
  const fl::Json& store = r.dump["store"];
  EXPECT_EQ(store["levelMax"], 2) << "level 1 finished opens level 2";
  EXPECT_EQ(store["FirstLoad"], 1);
  EXPECT_EQ(store["PlayFirstTime"], 1) << "the level select was opened after the first play";
  // Opportunities: first play, next level, the crash (the third: shown), back to the level
  // select (the first of a new count).
  EXPECT_EQ(store["showAd"], 1);
  EXPECT_EQ(r.dump["state"]["AdNetwork"]["interstitial"]["shows"], 1);
  const fl::Json& menu = r.dump["state"]["MenuManager"];
  EXPECT_EQ(menu["_LevelNumber"], 2);
  EXPECT_EQ(menu["placedLevel"], "Level2(Clone)");
  for (const char* screen : {"_MainMenu", "_LevelSelect", "_LoadScreen", "_GameOverScreen", "_WinScreen"})
    EXPECT_EQ(menu["screens"][screen], false) << screen << " is hidden while level 2 is ridden";
  EXPECT_EQ(r.dump["state"]["Motorcycle_Controller"]["isControllable"], true);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace fltest
