// The real program with a missing or damaged font: it falls back to another font and says so;
// with no font at all a game that shows text refuses to start (status 2) and says why, while a
// headless run that never draws goes on.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/GameBinary.h"
#include "support/RunCommand.h"
#include "support/TestRuntime.h"
#include "support/WindowedRun.h"

namespace {

TEST(FontRunTest, AMissingOrDamagedFontFallsBackOrStopsTheGame) {
  const std::string dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (!std::filesystem::exists(dejavu)) GTEST_SKIP() << "no DejaVu font here";
  const auto dir = fltest::MakeTempDir("font-run");
  const std::string missing = (dir / "missing.ttf").string();
  const std::string damaged = (dir / "damaged.ttf").string();
  std::ofstream(damaged) << "this is not a font";
  // Windowed runs draw into an invisible window and read no settings of the player's.
  const std::string windowed = fltest::WindowedRunPrefix() + "XDG_CONFIG_HOME=" + (dir / "config").string() +
                               " " + fltest::GameBinary() + " --frames 3";
  const std::string headless = fltest::GameBinary() + " --headless --frames 3";
  struct Case {
    std::string fonts;
    std::string run;  // the program and how it runs
    int exitCode;
    std::string message;  // "" for none
  };
  const std::string noFont = "no font to draw the game's text with";
  for (const Case& c : std::vector<Case>{
           {missing + ":" + dejavu, headless + " --draw-every-frame", 0, missing + " cannot be used"},
           {damaged + ":" + dejavu, headless + " --draw-every-frame", 0, damaged + " cannot be used"},
           {damaged + ":" + dejavu, windowed, 0, "using " + dejavu},
           {missing + ":" + damaged, headless + " --draw-every-frame", 2, noFont},
           {missing + ":" + damaged, windowed, 2, noFont},
           {missing + ":" + damaged, headless, 0, ""},
       }) {
    SCOPED_TRACE(c.fonts + " | " + c.run);
    const auto player = dir / "player";
    const auto r = fltest::RunCommand("FLIPLINE_FONT='" + c.fonts + "' " + c.run +
                                      " --scene Main --data-dir " + player.string() + " 2>&1");
    EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
    if (!c.message.empty()) {
      EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    }
    if (c.exitCode == 2) {
      EXPECT_NE(r.out.find("flipline: " + noFont), std::string::npos) << r.out;
    }
    std::filesystem::remove_all(player);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
