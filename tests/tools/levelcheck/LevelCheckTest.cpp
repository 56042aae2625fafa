// levelcheck, the program: run on a broken level it names every fault with its object, and it
// passes the twenty levels the game ships.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/RunCommand.h"

namespace {

std::string LevelCheckBinary() {
#ifdef LEVELCHECK_BINARY
  return LEVELCHECK_BINARY;
#else
  return (std::filesystem::path(FLIPLINE_BINARY).parent_path() / "tools" / "levelcheck" / "levelcheck")
      .string();
#endif
}

using ToolRun = fltest::CommandResult;

ToolRun LevelCheck(const std::string& args) {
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
  for (int n = 1; n <= 20; ++n) names += " Level" + std::to_string(n);
  ToolRun r = LevelCheck(names);
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("20 level(s), no faults"), std::string::npos) << r.out;
}

TEST(LevelCheckTest, AMissingOrUnreadableLevelIsAFault) {
  ToolRun r = LevelCheck("NoSuchLevel");
  EXPECT_EQ(r.exitCode, 1) << r.out;
  EXPECT_NE(r.out.find("NoSuchLevel.json: cannot be read"), std::string::npos) << r.out;
}

}  // namespace
