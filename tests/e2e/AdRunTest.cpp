// Three interstitial opportunities from the input timeline on a fresh store: the third shows
// the loaded interstitial and the counter starts again.

#include <gtest/gtest.h>

#include "e2e/GameRun.h"

namespace fltest {
namespace {

TEST(AdRun, ThreeOpportunitiesShowOneInterstitial) {
  auto dir = MakeTempDir("ads");
  GameRun r = RunGame("--scene Main --seconds 5 --input " + std::string(FLIPLINE_TEST_DATA_DIR) +
                          "/ads_three_interstitials.jsonl",
                      dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.dump["store"]["showAd"], 0);
  EXPECT_EQ(r.dump["state"]["AdNetwork"]["interstitial"]["shows"], 1);
  int opened = 0, closed = 0;
  for (const auto& line : r.dump["log"]) {
    opened += line == "HandleInterstitialOpened event received";
    closed += line == "HandleInterstitialClosed event received";
  }
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(closed, 1) << "headless runs close it after a second";
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace fltest
