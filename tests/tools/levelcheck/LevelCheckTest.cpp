// levelcheck, the program: run on a broken level it names every fault with its object, and it
// passes the twenty levels the game ships.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/ClassInfo.h"
#include "support/EngineTestRuntime.h"
#include "support/RunCommand.h"

namespace {

// Runs the levelcheck program as a separate command and judges it by its exit code and the text it
// prints. LevelCheckBinary finds the executable, LevelCheck appends the arguments and hands back
// both results, and the tests search that text for fault lines, several also counting newlines so
// that an extra fault fails too. The faulty levels are test data, except in the medal test, which
// writes its own level and proof files into a temporary folder.
std::string LevelCheckBinary() {
#ifdef LEVELCHECK_BINARY
  return LEVELCHECK_BINARY;
#else
  // Without a path from the build, the tool is looked for relative to the game's binary:
  // build/game gives build/tools/levelcheck/levelcheck.
  return (std::filesystem::path(FLIPLINE_BINARY).parent_path() / "tools" / "levelcheck" / "levelcheck")
      .string();
#endif
}

using ToolRun = fltest::CommandResult;

ToolRun LevelCheck(const std::string& args) {
  // Error output is folded into r.out, so the searches and newline counts below cover both
  // streams.
  return fltest::RunCommand(LevelCheckBinary() + " " + args + " 2>&1");
}

TEST(LevelCheckTest, ReportsEveryFaultOfABrokenLevelWithItsObject) {
  const std::string file = std::string(FLIPLINE_TEST_DATA_DIR) + "/levels/Broken.json";
  ToolRun r = LevelCheck(file);
  EXPECT_EQ(r.exitCode, 1) << r.out;
  const char* expected[] = {
      ": Broken: the root is not tagged \"Level\"",
      ": Broken: no finish line (no FinishedLine in the level)",
      ": Broken: no bike (no Motorcycle_Controller in the level)",
      ": Broken/Gate: a checkpoint without the \"Checkpoint\" tag",
      ": Broken/Course/FarWall: at x=500.0, beyond the ground (which runs from x=-20.0 to x=100.0)",
      ": Broken/Course/SunkCrate: a rigid body starting below the ground line (y=-1.50, ground at y=1.00)",
  };
  // Each line is searched for on its own, so the order of the faults is not fixed.
  for (const char* line : expected)
    EXPECT_NE(r.out.find(file + line), std::string::npos) << line << "\n" << r.out;
  // Nothing else is reported: six faults, six lines.
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 6) << r.out;
}

TEST(LevelCheckTest, AFinishLineTooCloseToTheEndOfTheGroundIsAFault) {
  const std::string file = std::string(FLIPLINE_TEST_DATA_DIR) + "/levels/ShortRunOut.json";
  ToolRun r = LevelCheck(file);
  EXPECT_EQ(r.exitCode, 1) << r.out;
  EXPECT_NE(r.out.find(file + ": ShortRunOut: the ground ends 20.0 m after the finish line"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
}

TEST(LevelCheckTest, TheShippedLevelsPassByName) {
  std::string names;
  // Every name brings its own leading space, so the string is ready to be a list of separate
  // arguments.
  for (int n = 1; n <= 20; ++n) names += " Level" + std::to_string(n);
  ToolRun r = LevelCheck(names);
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("20 level(s), no faults"), std::string::npos) << r.out;
}

TEST(LevelCheckTest, PropsOnTheRidingLineInTheAirOrOverTheSurfaceLineAreFaults) {
  const std::string file = std::string(FLIPLINE_TEST_DATA_DIR) + "/levels/StrayProps.json";
  ToolRun r = LevelCheck(file);
  EXPECT_EQ(r.exitCode, 1) << r.out;
  const std::string at = file + ": StrayProps/Scenery/Meadow/";
  // The extent counts, not the centre: Wide is centred at z = 2.65, outside the 2.5 m limit, but
  // its near edge at 2.3 is inside.
  const char* expected[] = {
      "OnTheLine: a prop reaching into the riding line (z from 0.2 to 1.7; props keep |z| of 2.5 clear)",
      "Wide: a prop reaching into the riding line (z from 2.3 to 3.0; props keep |z| of 2.5 clear)",
      "Floating: a prop floating 1.50 m above the ground (its foot at y=1.50, the ground at y=0.00)",
      "NoGround: a prop with no ground under it (at x=20.0, z=40.0)",
      "TallFront: a foreground prop rising above the course's surface line (its top at y=0.31, "
      "the surface at y=0.00)",
  };
  for (const char* line : expected)
    EXPECT_NE(r.out.find(at + line), std::string::npos) << line << "\n" << r.out;
  // The standing, the sunk and the low foreground props pass, and a plain box is no prop.
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 5) << r.out;
}

TEST(LevelCheckTest, TheReportCountsTheScenerySeenInAView) {
  const std::string file = std::string(FLIPLINE_TEST_DATA_DIR) + "/levels/StrayProps.json";
  // The averages expected below are 279 / 81 = 3.44, printed as 3.4, and 32 / 81 = 0.395, printed
  // as 0.4.
  ToolRun r = LevelCheck("--report " + file);
  // Eight props; a 28 m view at the riding line sees a prop at depth z over 28 (z + 11) / 11 m of
  // the course, so over the 81 views from x = 0 to the finish at x = 80 the six behind show
  // 279 times and the two in front 32 times, and at the start only the one 40 m back is seen.
  EXPECT_NE(
      r.out.find(file + ": scenery: meadow, 8 props (6 behind, 2 in front); per 1280-px view 3.4 behind "
                        "(fewest 1) and 0.4 in front"),
      std::string::npos)
      << r.out;
  // The counts add up to the eight props of the scenery line, and the closing newline makes sure
  // no further kind follows.
  EXPECT_NE(r.out.find(file + ": props: billboard 1 fg_post 1 fg_stone 1 rock 2 tree 3\n"), std::string::npos)
      << r.out;
}

TEST(LevelCheckTest, EveryShippedLevelHasItsThemesScenery) {
  std::string names;
  for (int n = 1; n <= 20; ++n) names += " Level" + std::to_string(n);
  // No space is needed after the option because names already starts with one.
  ToolRun r = LevelCheck("--report" + names);
  EXPECT_EQ(r.exitCode, 0) << r.out;
  const char* themes[] = {"meadow", "desert", "night", "snow"};
  for (int n = 1; n <= 20; ++n) {
    // The ".json" in the key keeps Level1 from matching the line of Level11.
    const std::string key = "Level" + std::to_string(n) + ".json: scenery: ";
    const std::size_t at = r.out.find(key);
    // This has to stop the test, since the substr below would otherwise start from npos.
    ASSERT_NE(at, std::string::npos) << key << "\n" << r.out;
    const std::string line = r.out.substr(at + key.size(), r.out.find('\n', at) - at - key.size());
    // Themes come in blocks of five levels: (5 - 1) / 5 = 0 is meadow, (6 - 1) / 5 = 1 is desert.
    // An rfind from position 0 that returns 0 means the line starts with the theme.
    EXPECT_EQ(line.rfind(themes[(n - 1) / 5], 0), 0u) << line;
    // At least eight props behind the course in a view, on average, and never a bare one.
    double perView = 0;
    int fewest = 0;
    const std::size_t view = line.find("per 1280-px view ");
    ASSERT_NE(view, std::string::npos) << line;
    ASSERT_EQ(std::sscanf(line.c_str() + view, "per 1280-px view %lf behind (fewest %d)", &perView, &fewest),
              2)
        << line;
    // The figure compared is the printed one, already rounded to a decimal.
    EXPECT_GE(perView, 8.0) << line;
    EXPECT_GE(fewest, 4) << line;
  }
}

TEST(LevelCheckTest, AMissingOrUnreadableLevelIsAFault) {
  ToolRun r = LevelCheck("NoSuchLevel");
  EXPECT_EQ(r.exitCode, 1) << r.out;
  EXPECT_NE(r.out.find("NoSuchLevel.json: cannot be read"), std::string::npos) << r.out;
}

// A shipped level with its medal times changed, in a file of its own.
std::string LevelWithMedals(const std::filesystem::path& dir, const fl::Json& medals) {
  std::ifstream in(std::string(FLIPLINE_SOURCE_DATA_DIR) + "/templates/Level1.json");
  fl::Json tree = fl::Json::parse(in);
  // All the root's components are dropped, so the medals passed in are the only ones; a null
  // leaves the root with none.
  tree["components"] = fl::Json::array();
  if (!medals.is_null()) tree["components"].push_back(medals);
  const std::filesystem::path file = dir / "Level1.json";
  // The temporary stream closes at the end of this statement, so the file is complete before
  // levelcheck opens it. Each call overwrites the previous level in dir.
  std::ofstream(file) << tree.dump();
  return file.string();
}

TEST(LevelCheckTest, MedalTimesMustBeThereEachSlowerThanTheOneAboveAndGoldSlowerThanTheProof) {
  const std::filesystem::path dir = fltest::MakeTempDir("medals");
  const std::string proof = (dir / "proof.json").string();
  // The proof ride for level 1 is 40000 ms, which the gold times below are measured against.
  std::ofstream(proof) << R"({"1": 40000})";
  struct Case {
    fl::Json medals;
    // Empty means the level must pass with exit code 0.
    std::vector<std::string> faults;
  };
  // Equal times are faults too, as gold 40000 against the proof and silver 42000 against gold
  // show. Each medal is compared with its neighbour, so bronze 41000 is reported against silver
  // only.
  const Case cases[] = {
      {{{"type", "MedalTimes"}, {"gold", 42000}, {"silver", 48000}, {"bronze", 58000}}, {}},
      {nullptr, {"Level1: no medal times (no MedalTimes on the level's root)"}},
      {{{"type", "MedalTimes"}, {"gold", 40000}, {"silver", 48000}, {"bronze", 58000}},
       {"Level1: the gold time (40000 ms) is not slower than the proof ride (40000 ms)"}},
      {{{"type", "MedalTimes"}, {"gold", 42000}, {"silver", 42000}, {"bronze", 41000}},
       {"Level1: the silver time (42000 ms) is not slower than the gold time (42000 ms)",
        "Level1: the bronze time (41000 ms) is not slower than the silver time (42000 ms)"}},
      {{{"type", "MedalTimes"}, {"gold", 42000}, {"silver", 48000}},
       {"Level1: the bronze time is not a positive whole number of milliseconds"}},
      {{{"type", "MedalTimes"}, {"gold", -42000}, {"silver", 48000}, {"bronze", 58000}},
       {"Level1: the gold time is not a positive whole number of milliseconds"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.medals.dump());
    const std::string file = LevelWithMedals(dir, c.medals);
    ToolRun r = LevelCheck("--proof-times " + proof + " " + file);
    EXPECT_EQ(r.exitCode, c.faults.empty() ? 0 : 1) << r.out;
    for (const std::string& line : c.faults)
      EXPECT_NE(r.out.find(file + ": " + line + "\n"), std::string::npos) << line << "\n" << r.out;
    // A passing run prints a summary line, so lines are counted only where faults are expected.
    if (!c.faults.empty()) {
      EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), static_cast<long>(c.faults.size())) << r.out;
    }
  }
  // Without proof times only the medals' order is checked; a proof file that does not read is a fault.
  ToolRun noProof = LevelCheck(
      "--proof-times " + (dir / "none.json").string() + " " +
      LevelWithMedals(dir, {{"type", "MedalTimes"}, {"gold", 100}, {"silver", 200}, {"bronze", 300}}));
  // A gold of 100 ms would fail against the 40000 ms proof, so passing here shows that a proof
  // file that does not exist is skipped.
  EXPECT_EQ(noProof.exitCode, 0) << noProof.out;
  std::ofstream(proof) << R"({"one": "fast"})";
  // Level2 is a shipped level that passes by itself, which leaves the overwritten proof file as
  // the cause of the failure.
  ToolRun badProof = LevelCheck("--proof-times " + proof + " Level2");
  EXPECT_EQ(badProof.exitCode, 1) << badProof.out;
  EXPECT_NE(badProof.out.find(proof + ": the proof times do not read"), std::string::npos) << badProof.out;
  // The checks above are all EXPECTs, which do not end the test, so the folder is removed even
  // after one fails.
  std::filesystem::remove_all(dir);
}

}  // namespace
