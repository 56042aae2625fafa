// The player's bindings in a real run: a settings file that takes the arrows away from the ride
// (and has a damaged binding, reported) still lets the autopilot, which presses the game's own
// keys, finish a level.

#include <gtest/gtest.h>

#include <fstream>

#include "support/GameBinary.h"
#include "support/RunCommand.h"
#include "support/TestRuntime.h"

namespace {

TEST(BindingsRunTest, TheAutopilotRidesWithTheGamesKeysWhateverThePlayerBound) {
  const auto dir = fltest::MakeTempDir("bindings-run");
  const auto settings = dir / "settings.toml";
  std::ofstream(settings) << "[bindings.throttle]\nkeys = [\"W\"]\n"
                          << "[bindings.brake]\nkeys = [\"S\"]\n"
                          << "[bindings.lean_back]\nkeys = [\"A\"]\n"
                          << "[bindings.lean_forward]\nkeys = [\"D\"]\n"
                          << "[bindings.restart]\nkeys = [\"Escape\"]\n";
  const std::string command = fltest::GameBinary() + " --headless --log-level warning --data-dir " +
                              (dir / "player").string() + " --settings " + settings.string() +
                              " --scene Main --level 1 --autopilot --seconds 120 2>&1";
  const fltest::CommandResult r = fltest::RunCommand(command);
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("the binding of \"restart\" is damaged (Escape is kept for going back)"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("autopilot: level 1 finished"), std::string::npos) << r.out;
  std::filesystem::remove_all(dir);
}

}  // namespace
