// Every level can be finished: the real program rides each one with the autopilot (arrow keys
// only, C or R after a crash) in a process of its own, and a level that is not finished fails
// with where the rider got stuck or crashed.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/core/ClassInfo.h"
#include "support/RunCommand.h"
#include "support/TestRuntime.h"

namespace {

constexpr int kLevels = 20;
constexpr double kTimeLimit = 240;  // game seconds; the autopilot gives up by then

class LevelsTest : public ::testing::TestWithParam<int> {};

TEST_P(LevelsTest, TheAutopilotFinishesIt) {
  const int level = GetParam();
  auto dir = fltest::MakeTempDir("level" + std::to_string(level));
  const auto dump = dir / "dump.json";
  const std::string cmd = std::string(FLIPLINE_BINARY) + " --headless --scene LevelRunner --level " +
                          std::to_string(level) + " --autopilot --ads nofill --log-level off --seconds " +
                          std::to_string(kTimeLimit + 10) + " --data-dir " + (dir / "player").string() +
                          " --dump " + dump.string() + " 2>&1";
  const fltest::CommandResult ran = fltest::RunCommand(cmd);
  const std::string& out = ran.out;
  ASSERT_EQ(ran.exitCode, 0) << out;

  std::ifstream in(dump);
  ASSERT_TRUE(in) << "no dump\n" << out;
  const fl::Json d = fl::Json::parse(in);
  const fl::Json& a = d["state"]["Autopilot"];
  ASSERT_TRUE(a.is_object()) << out;
  EXPECT_EQ(a["level"], level);
  EXPECT_TRUE(a["done"].get<bool>()) << "Level" << level << ": " << a["report"].get<std::string>();
  EXPECT_TRUE(a["finished"].get<bool>()) << "Level" << level << ": " << a["report"].get<std::string>();
  EXPECT_LE(a["gameTime"].get<double>(), kTimeLimit) << a["report"].get<std::string>();
  // The program says the same on its output, in one line.
  EXPECT_NE(out.find(a["report"].get<std::string>() + "\n"), std::string::npos) << out;
  // The finish counted: the menu manager of the runner scene recorded the next level as open.
  if (a["finished"].get<bool>()) {
    EXPECT_GE(d["store"]["levelMax"].get<int>(), level + 1);
  }
  std::filesystem::remove_all(dir);
}

// A run that ends before the finish says so, with where the bike was last, not the origin.
TEST(LevelsCutShortTest, ReportsWhereTheBikeWasWhenTheRunEnded) {
  auto dir = fltest::MakeTempDir("level_cut");
  const std::string cmd = std::string(FLIPLINE_BINARY) +
                          " --headless --scene LevelRunner --level 1 --autopilot --ads nofill --log-level off"
                          " --seconds 6 --data-dir " +
                          (dir / "player").string() + " 2>&1";
  const std::string out = fltest::RunCommand(cmd).out;
  const auto at = out.find("autopilot: level 1 not finished");
  ASSERT_NE(at, std::string::npos) << out;
  const std::string line = out.substr(at, out.find('\n', at) - at);
  EXPECT_NE(line.find(": the run ended before the finish"), std::string::npos) << line;
  float x = 0, y = 0;
  ASSERT_EQ(std::sscanf(line.c_str() + line.find("stuck at"), "stuck at x=%f y=%f", &x, &y), 2) << line;
  EXPECT_GT(x, 5.0f) << line;  // six seconds of riding from the start line
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelsTest, ::testing::Range(1, kLevels + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Level" + std::to_string(info.param);
                         });

}  // namespace
