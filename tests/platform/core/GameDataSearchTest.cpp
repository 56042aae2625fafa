// Where the program looks for its own data: the build tree, an install under any prefix, the
// Debian games layout, and the source tree last.

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/DataPaths.h"
#include "support/EngineTestRuntime.h"

namespace fl {
namespace {

namespace fs = std::filesystem;

void MakeDataFolder(const fs::path& dir) {
  fs::create_directories(dir);
  std::ofstream(dir / "build.json") << "{\"scenes\": []}\n";
}

TEST(GameDataSearchTest, FindsTheDataOfEveryLayout) {
  struct Case {
    const char* name;
    const char* program;                   // relative to the case's root
    std::vector<const char*> dataFolders;  // folders holding a build.json
    const char* expected;                  // relative to the root; "source" for the source tree
  };
  const std::vector<Case> cases = {
      {"build tree", "build/flipline", {"build/data"}, "build/data"},
      {"install under a prefix", "usr/bin/flipline", {"usr/share/flipline"}, "usr/share/flipline"},
      {"Debian games layout", "usr/games/flipline", {"usr/share/games/flipline"}, "usr/share/games/flipline"},
      {"home prefix",
       "home/rider/.local/bin/flipline",
       {"home/rider/.local/share/flipline"},
       "home/rider/.local/share/flipline"},
      {"data next to the program first", "opt/flipline", {"opt/data", "share/flipline"}, "opt/data"},
      {"nothing installed: the source tree", "usr/games/flipline", {}, "source"},
      // A folder without build.json is not the game's data (say, an empty share/flipline).
      {"empty share folder skipped",
       "usr/games/flipline",
       {"usr/share/games/flipline"},
       "usr/share/games/flipline"},
  };
  for (const Case& c : cases) {
    const fs::path root = fltest::MakeTempDir("game-data");
    const fs::path source = root / "source";
    MakeDataFolder(source);
    fs::create_directories(root / "usr" / "share" / "flipline");  // no build.json inside
    for (const char* data : c.dataFolders) MakeDataFolder(root / data);
    EXPECT_EQ(FindGameData(root / c.program, source), root / c.expected) << c.name;
    fs::remove_all(root);
  }
}

TEST(GameDataSearchTest, NothingFoundGivesAnEmptyPath) {
  const fs::path root = fltest::MakeTempDir("game-data-none");
  EXPECT_TRUE(FindGameData(root / "usr" / "games" / "flipline", root / "source").empty());
  EXPECT_TRUE(FindGameData({}, {}).empty());
  fs::remove_all(root);
}

}  // namespace
}  // namespace fl
