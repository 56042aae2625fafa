// The flipline program itself, headless on the sandbox scene: its dump has every part a test
// or a developer reads.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/core/ClassInfo.h"
#include "platform/store/KeyValueStore.h"
#include "support/GameBinary.h"
#include "support/RunCommand.h"
#include "support/TestRuntime.h"

namespace {

using RunResult = fltest::CommandResult;

// Runs the game through a command line and hands back its exit code and standard output. Error
// output is dropped because the tests parse what is left as one JSON document, and a stray log
// line would break that. Each test works in a temporary data folder of its own, which it removes
// at the end.
RunResult RunGame(const std::string& args) {
  return fltest::RunCommand(fltest::GameBinary() + " " + args + " 2>/dev/null");
}

TEST(SandboxRunTest, HeadlessDumpHasEveryPart) {
  auto dir = fltest::MakeTempDir("sandbox");
  RunResult r = RunGame("--headless --scene Sandbox --seconds 2 --dump - --data-dir " + dir.string());
  ASSERT_EQ(r.exitCode, 0) << r.out;
  fl::Json d = fl::Json::parse(r.out);
  for (const char* key : {"scene", "time", "frames", "store", "objects", "state", "log"})
    EXPECT_TRUE(d.contains(key)) << key;
  EXPECT_EQ(d["scene"]["name"], "Sandbox");
  EXPECT_TRUE(d["scene"]["index"].is_number_integer());
  EXPECT_DOUBLE_EQ(d["time"].get<double>(), 2.0);
  // Two seconds in 120 frames means a fixed step of 1/60 s, whatever the speed of the machine.
  EXPECT_EQ(d["frames"], 120);
  EXPECT_EQ(d["state"]["Persistent"]["m_created"], true);
  EXPECT_EQ(d["state"]["backGroundScript"]["created"], true);
  // The blinker switched the sign off at 0.5 s and on again at 1.5 s.
  EXPECT_EQ(d["log"], fl::Json::array({"Sign switched off", "Sign switched on"}));
  // Without this flag a dump that lacks the sign would pass, since the checks inside the loop
  // would not run.
  bool sawSign = false;
  for (const auto& o : d["objects"])
    if (o["path"] == "Course/Sign") {
      sawSign = true;
      EXPECT_EQ(o["active"], true);
      EXPECT_EQ(o["position"], fl::Json::array({10.0, 2.0, 0.0}));
    }
  EXPECT_TRUE(sawSign);
  std::filesystem::remove_all(dir);
}

TEST(SandboxRunTest, BadCommandLinesAndTimelinesStopWithACode) {
  auto dir = fltest::MakeTempDir("sandbox-bad");
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the game reads it.
  std::ofstream(dir / "bad.jsonl") << "{\"t\":0,\"key\":\"Nope\"}\n";
  EXPECT_EQ(RunGame("--headless --scene Nowhere --frames 1 --data-dir " + dir.string()).exitCode, 2);
  EXPECT_EQ(
      RunGame("--headless --frames 1 --input " + (dir / "bad.jsonl").string() + " --data-dir " + dir.string())
          .exitCode,
      2);
  EXPECT_EQ(RunGame("--headless --frames 1 --log-level loud --data-dir " + dir.string()).exitCode, 2);
  // Asks just for a non-zero status, while the cases above require exactly 2.
  EXPECT_NE(RunGame("--bogus").exitCode, 0);
  std::filesystem::remove_all(dir);
}

TEST(SandboxRunTest, StoredValuesSurviveARestart) {
  auto dir = fltest::MakeTempDir("sandbox-store");
  {
    // The inner block destroys this store object before the game is started on the same file.
    fl::KeyValueStore s;
    ASSERT_TRUE(s.Open(dir / "store.sqlite3"));
    s.SetInt("levelMax", 4);
    // Stops the test if the value was not written, so a failure further down points at the game's
    // reading of it.
    ASSERT_TRUE(s.Save());
  }
  RunResult r = RunGame("--headless --scene Sandbox --frames 2 --dump - --data-dir " + dir.string());
  ASSERT_EQ(r.exitCode, 0);
  EXPECT_EQ(fl::Json::parse(r.out)["store"]["levelMax"], 4);
  std::filesystem::remove_all(dir);
}

}  // namespace
