// The real program told to stop by a signal: a hang-up, or (headless) an interrupt or a
// terminate, ends the run like the window's close. The run goes on after the autopilot finished
// level 1; the signal comes then, and the program must end normally (status 0), with its dump
// written and the progress of the finished level in its store file.

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>

#include "platform/core/ClassInfo.h"
#include "platform/core/DataPaths.h"
#include "platform/core/QuitSignals.h"
#include "platform/store/KeyValueStore.h"
#include "support/GameProcess.h"
#include "support/TestRuntime.h"

namespace {

TEST(QuitSignalRunTest, ASignalSavesAndQuitsLikeTheWindowsClose) {
  for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
    const std::string name = fl::QuitSignals::Name(sig);
    SCOPED_TRACE(name);
    const auto dir = fltest::MakeTempDir("quit-signal");
    const auto player = dir / "player";
    const auto dump = dir / "dump.json";
    fltest::GameProcess game(
        {"--headless", "--scene", "LevelRunner", "--level", "1", "--autopilot", "--autopilot-stay", "--ads",
         "nofill", "--data-dir", player.string(), "--dump", dump.string()},
        dir / "output.txt");
    ASSERT_TRUE(game.Started());
    ASSERT_TRUE(game.WaitForOutput("autopilot: level 1 finished", std::chrono::seconds(240)))
        << game.Output();
    game.Signal(sig);
    const int status = game.Wait(std::chrono::seconds(60));
    const std::string output = game.Output();
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("quitting on " + name), std::string::npos) << output;

    std::ifstream in(dump);
    ASSERT_TRUE(in) << "no dump\n" << output;
    const fl::Json d = fl::Json::parse(in, nullptr, false);
    EXPECT_EQ(d["store"]["levelMax"], 2) << output;

    fl::KeyValueStore stored;
    ASSERT_TRUE(stored.Open(fl::StoreFile(player)));
    EXPECT_EQ(stored.GetInt("levelMax"), 2) << "the finished level's progress is on disk";
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
