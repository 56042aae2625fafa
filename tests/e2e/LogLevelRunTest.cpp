// What a player's window prints: warnings and errors only, unless a log level is asked for;
// headless runs (tools, tests, the autopilot) keep the informative lines.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/GameBinary.h"
#include "support/RunCommand.h"
#include "support/TestRuntime.h"
#include "support/WindowedRun.h"

namespace {

TEST(LogLevelRunTest, AWindowPrintsOnlyWarningsUnlessALevelIsAskedFor) {
  const auto dir = fltest::MakeTempDir("log-level");
  const auto timeline = dir / "quit.jsonl";
  // The quit at 1.0 comes before the --seconds 3 limit, which ends the run only if the timeline
  // does not.
  std::ofstream(timeline) << "{\"t\":1.0,\"quit\":true}\n";
  struct Case {
    const char* what;
    std::string options;
    bool windowed;
    bool infoLines;
  };
  for (const Case& c : {Case{"window, no level", "", true, false},
                        Case{"window, --log-level info", " --log-level info", true, true},
                        Case{"headless, no level", " --headless", false, true}}) {
    SCOPED_TRACE(c.what);
    // Data and settings both lie in the temp folder, so the settings of whoever runs the test do
    // not decide the log level.
    const std::string command = (c.windowed ? fltest::WindowedRunPrefix() : std::string()) +
                                fltest::GameBinary() + " --data-dir " + (dir / "player").string() +
                                " --settings " + (dir / "settings.toml").string() + " --input " +
                                timeline.string() + c.options + " --seconds 3 2>&1";
    const fltest::CommandResult r = fltest::RunCommand(command);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    // One check serves both ways: the first case fails if an [info] line appears, the other two if
    // none does.
    EXPECT_EQ(r.out.find("[info]") != std::string::npos, c.infoLines) << r.out;
    // Asking for info must not bring debug lines along, so this holds for all three cases.
    EXPECT_EQ(r.out.find("[debug]"), std::string::npos) << r.out;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
