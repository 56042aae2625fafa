// The proof rides that ship with the game: every level has one, it finishes, and it plays back to
// the bit on this build. When this fails the physics, the bike, the autopilot or a level changed:
// make the proofs again with tools/levels/make_proofs.py (and the medal times from them).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/ClassInfo.h"
#include "support/EngineTestRuntime.h"
#include "support/GameBinary.h"
#include "support/RunCommand.h"
#include "timetrial/Replay.h"

namespace {

namespace fs = std::filesystem;

const fs::path kReplays = fs::path(FLIPLINE_SOURCE_DATA_DIR) / "replays";

class ProofRidesTest : public ::testing::TestWithParam<int> {};

TEST_P(ProofRidesTest, FinishesAndReproducesOnThisBuild) {
  const int level = GetParam();
  const fs::path file = kReplays / ("level" + std::to_string(level) + ".flr");
  Replay proof;
  std::string error;
  ASSERT_TRUE(Replay::Load(file, proof, error)) << error;
  EXPECT_EQ(proof.header.level, level);
  EXPECT_TRUE(proof.header.finished);
  EXPECT_FALSE(proof.poses.Empty());
  // Its time is the one the medal times were set from.
  std::ifstream in(kReplays / "proof-times.json");
  const fl::Json times = fl::Json::parse(in, nullptr, false);
  ASSERT_TRUE(times.is_object());
  EXPECT_EQ(times.value(std::to_string(level), -1LL), proof.header.rideMs);

  const fs::path watcher = fltest::MakeTempDir("proof");
  const fltest::CommandResult played =
      fltest::RunCommand(fltest::GameBinary() + " --headless --log-level off --replay " + file.string() +
                         " --data-dir " + watcher.string() + " 2>&1");
  EXPECT_EQ(played.exitCode, 0) << played.out;
  EXPECT_NE(played.out.find("replay: level " + std::to_string(level) + " reproduced ("), std::string::npos)
      << played.out << "(make the proofs again: tools/levels/make_proofs.py)";
  fs::remove_all(watcher);
}

INSTANTIATE_TEST_SUITE_P(AllLevels, ProofRidesTest, ::testing::Range(1, 21),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Level" + std::to_string(info.param);
                         });

TEST(ProofRidesWatchTest, ShowMeInTheRunningGamePlaysTheProofAndOpensNothing) {
  const fs::path dir = fltest::MakeTempDir("showme");
  {
    std::ofstream timeline(dir / "watch.jsonl");
    timeline << R"({"t":1,"call":{"object":"GUI","method":"ChooseShowMe"}})"
                "\n"
             << R"({"t":1.5,"call":{"object":"GUI","method":"PressLevel","argument":2}})"
                "\n";
  }
  const fltest::CommandResult run = fltest::RunCommand(
      fltest::GameBinary() + " --headless --log-level info --scene Main --seconds 45 --input " +
      (dir / "watch.jsonl").string() + " --data-dir " + (dir / "player").string() + " --dump " +
      (dir / "dump.json").string() + " 2>&1");
  ASSERT_EQ(run.exitCode, 0) << run.out;
  // Watched in a game that had been on its menus: the proof rides as it was ridden.
  EXPECT_NE(run.out.find("replay: level 2 reproduced ("), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Level Complete"), std::string::npos);
  // Watching is not riding: no level opens, no ride is kept.
  std::ifstream in(dir / "dump.json");
  const fl::Json dump = fl::Json::parse(in, nullptr, false);
  ASSERT_TRUE(dump.is_object());
  EXPECT_EQ(dump["store"].value("levelMax", 0), 1);
  EXPECT_FALSE(fs::exists(dir / "player" / "replays" / "level2-last.flr"));
  fs::remove_all(dir);
}

}  // namespace
