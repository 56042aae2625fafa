// Choosing the font: the first file of the list that opens is used, every other choice is named
// in a warning, and with no usable font at all the text cache says so and draws nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/DebugLog.h"
#include "platform/render/TextCache.h"
#include "support/EngineTestRuntime.h"

namespace {

// FLIPLINE_FONT for the length of a case.
class FontList {
 public:
  explicit FontList(const std::string& files) { ::setenv("FLIPLINE_FONT", files.c_str(), 1); }
  ~FontList() { ::unsetenv("FLIPLINE_FONT"); }
};

// Lines of the log that hold the text.
std::size_t Mentions(const fl::DebugLog& log, const std::string& text) {
  std::size_t n = 0;
  for (const std::string& line : log.Texts())
    if (line.find(text) != std::string::npos) ++n;
  return n;
}

TEST(TextCacheFontTest, TheFirstUsableFontIsChosenAndTheOthersAreNamed) {
  const std::string dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (!std::filesystem::exists(dejavu)) GTEST_SKIP() << "no DejaVu font here";
  const auto dir = fltest::MakeTempDir("fonts");
  const std::string missing = (dir / "missing.ttf").string();
  const std::string garbage = (dir / "garbage.ttf").string();
  const std::string cut = (dir / "cut.ttf").string();
  std::ofstream(garbage) << "this is not a font";
  {
    // The real font, cut short after its table directory.
    std::ifstream in(dejavu, std::ios::binary);
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    std::ofstream(cut, std::ios::binary) << head;
  }
  struct Case {
    std::string list;
    std::string chosen;        // "" for none
    std::string warningAbout;  // a file the log must name, "" for no warning
  };
  for (const Case& c : std::vector<Case>{
           {dejavu, dejavu, ""},
           {missing + ":" + dejavu, dejavu, missing},
           {garbage + ":" + dejavu, dejavu, garbage},
           {cut + ":" + dejavu, dejavu, cut},
           {"::" + missing + "::" + dejavu + ":", dejavu, missing},
           {missing + ":" + garbage + ":" + cut, "", ""},
       }) {
    SCOPED_TRACE(c.list);
    FontList env(c.list);
    fl::DebugLog log;
    fl::TextCache text(nullptr, &log);
    EXPECT_EQ(text.FindFonts(), !c.chosen.empty());
    EXPECT_EQ(text.HasFont(), !c.chosen.empty());
    EXPECT_EQ(text.FontFile(false), c.chosen);
    EXPECT_EQ(text.FontFile(true), c.chosen) << "bold text uses the same list";
    const auto lines = log.Texts();
    if (c.chosen.empty()) {
      EXPECT_TRUE(Mentions(log, "no font to draw the game's text with") == 1)
          << ::testing::PrintToString(lines);
      EXPECT_TRUE(Mentions(log, cut) == 1) << "the message names the files tried";
      EXPECT_EQ(text.LineHeight(20, false), 20);
      EXPECT_EQ(text.Measure("LEVEL 1", 20, false), 0);
    } else if (c.warningAbout.empty()) {
      EXPECT_TRUE(lines.empty()) << ::testing::PrintToString(lines);
      EXPECT_GT(text.Measure("LEVEL 1", 20, false), 0);
    } else {
      EXPECT_EQ(Mentions(log, "cannot be used"), 2u) << ::testing::PrintToString(lines);  // regular and bold
      EXPECT_TRUE(Mentions(log, c.warningAbout + " cannot be used") == 2) << ::testing::PrintToString(lines);
      EXPECT_TRUE(Mentions(log, "using " + dejavu) == 2) << ::testing::PrintToString(lines);
      EXPECT_GT(text.Measure("LEVEL 1", 20, false), 0);
    }
  }
  std::filesystem::remove_all(dir);
}

TEST(TextCacheFontTest, WithoutTheVariableTheKnownPlacesAreTried) {
  ::unsetenv("FLIPLINE_FONT");
  const auto regular = fl::TextCache::FontCandidates(false);
  const auto bold = fl::TextCache::FontCandidates(true);
  ASSERT_FALSE(regular.empty());
  EXPECT_EQ(regular.front(), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  EXPECT_EQ(bold.front(), "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
  // Bold text is drawn in the regular face before another font is tried.
  EXPECT_NE(std::find(bold.begin(), bold.end(), regular.front()), bold.end());
}

}  // namespace
