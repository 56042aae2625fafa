// A pause in a real run: the program rides level 1 on full throttle, P pauses it mid-ride, and
// P on the real clock (the game clock stands) lets it go on. The paused run ends where the run
// without a pause ends, a good many frames later.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "e2e/GameRun.h"

namespace fltest {
namespace {

constexpr const char* kRide = "{\"t\":0.5,\"key\":\"UpArrow\",\"down\":true}\n";
constexpr const char* kPause =
    "{\"t\":2.5,\"key\":\"P\",\"down\":true}\n"
    "{\"t\":2.6,\"real\":true,\"key\":\"P\",\"down\":false}\n"
    "{\"t\":5.0,\"real\":true,\"key\":\"P\",\"down\":true}\n"
    "{\"t\":5.1,\"real\":true,\"key\":\"P\",\"down\":false}\n";
constexpr const char* kQuit = "{\"t\":6,\"quit\":true}\n";

int Count(const fl::Json& log, const std::string& text) {
  int n = 0;
  for (const auto& line : log) n += line.get<std::string>().find(text) != std::string::npos;
  return n;
}

TEST(PauseRunTest, PPausesARideMidwayAndItGoesOnWhereItStopped) {
  const auto dir = MakeTempDir("pause-run");
  struct Run {
    const char* name;
    std::string timeline;
  };
  GameRun runs[2];
  const Run kinds[2] = {{"plain", std::string(kRide) + kQuit},
                        {"paused", std::string(kRide) + kPause + kQuit}};
  for (int i = 0; i < 2; ++i) {
    const auto file = dir / (std::string(kinds[i].name) + ".jsonl");
    std::ofstream(file) << kinds[i].timeline;
    runs[i] = RunGame("--scene Main --level 1 --input " + file.string(), dir / kinds[i].name);
    ASSERT_EQ(runs[i].exitCode, 0) << runs[i].output;
  }
  const fl::Json& plain = runs[0].dump;
  const fl::Json& paused = runs[1].dump;
  EXPECT_EQ(Count(paused["log"], "pause: the ride is paused"), 1);
  EXPECT_EQ(Count(paused["log"], "pause: the ride goes on"), 1);
  EXPECT_EQ(Count(plain["log"], "pause:"), 0);
  EXPECT_EQ(paused["time"], plain["time"]) << "the game clock stood through the pause";
  // About two and a half seconds of frames at 60 a second stood still.
  EXPECT_NEAR(paused["frames"].get<double>() - plain["frames"].get<double>(), 150, 3);
  const fl::Json& bike = plain["state"]["Motorcycle_Controller"]["bike"];
  ASSERT_TRUE(bike.is_object()) << plain.dump();
  EXPECT_GT(bike["chassisPosition"][0].get<double>(), 10) << "the bike rode on";
  EXPECT_EQ(paused["state"]["Motorcycle_Controller"]["bike"], bike) << "the same ride, paused or not";
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace fltest
