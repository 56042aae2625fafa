// levelcheck: checks level templates before they ship. Each argument is a template file or a
// template name in the game's data folder; each fault is printed as "file: object: what".
// With --report it also tells, per level, its scenery: theme, props by kind, props per view.

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "LevelCheck.h"
#include "MedalCheck.h"
#include "PropCheck.h"
#include "game/GameComponents.h"
#include "platform/core/Application.h"
#include "platform/core/BuildList.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Runtime.h"
#include "riding/AutopilotComponents.h"
#include "timetrial/RideClock.h"

namespace fs = std::filesystem;

namespace {

// The first line goes through a fixed buffer for its number formats. The second is streamed
// because its length grows with the number of kinds, which the map gives in sorted order.
void PrintReport(std::ostream& out, const std::string& file, const SceneryReport& s) {
  char line[240];
  std::snprintf(
      line, sizeof line,
      "%s: scenery: %s, %d props (%d behind, %d in front); per 1280-px view %.1f behind (fewest %d) "
      "and %.1f in front, %.0f triangles\n",
      file.c_str(), s.theme.empty() ? "no theme" : s.theme.c_str(), s.behind + s.front, s.behind, s.front,
      s.behindPerView, s.fewestBehind, s.frontPerView, s.trianglesPerView);
  out << line << file << ": props:";
  for (const auto& [kind, count] : s.kinds) out << " " << kind << " " << count;
  out << "\n";
}

}  // namespace

// Exits with 0 when no fault was counted, 1 when at least one was, and 2 when the build list does
// not load. A command line that does not parse ends in CLI11_PARSE with the library's own code.
int main(int argc, char** argv) {
  CLI::App cli{"levelcheck: reports what a Flipline level template lacks"};
  std::vector<std::string> levels;
  std::string gameDataDir;
  bool report = false;
  std::string proofTimesFile;
  cli.add_option("levels", levels, "Level template files or names (Level1 ... Level20)")->required();
  cli.add_option("--game-data", gameDataDir, "The game's data folder (templates the levels refer to)");
  cli.add_flag("--report", report, "Also print each level's theme, props by kind and props per 1280-px view");
  cli.add_option(
      "--proof-times", proofTimesFile,
      "The proof rides' times, {\"1\": ms, ...} (default: replays/proof-times.json in the game's data)");
  CLI11_PARSE(cli, argc, argv);

  fl::RuntimeOptions ro;
  ro.gameDataDir = gameDataDir.empty() ? fl::Application::FindGameDataDir() : fs::path(gameDataDir);
  ro.playerDir = fs::temp_directory_path();
  fl::Runtime rt(ro);
  rt.Log().SetPrintLevel(fl::LogLevel::Off);
  try {
    rt.Build() = fl::BuildList::Load(ro.gameDataDir);  // the layers the levels name
  } catch (const fl::LoadError& e) {
    std::cerr << "levelcheck: " << e.what() << "\n";
    return 2;
  }
  RegisterGameComponents(rt.Registry());
  RegisterAutopilotComponents(rt.Registry());

  int faults = 0;
  std::vector<LevelFault> proofFaults;
  // The default can only be filled in here, since it depends on the data folder settled above.
  if (proofTimesFile.empty()) proofTimesFile = (ro.gameDataDir / "replays" / "proof-times.json").string();
  const std::optional<std::map<int, long long>> proofTimes = ReadProofTimes(proofTimesFile, proofFaults);
  // Counted once for the whole run, outside the level loop, and the levels are still checked
  // afterwards.
  for (const LevelFault& f : proofFaults) {
    std::cout << f.path << ": " << f.message << "\n";
    ++faults;
  }
  for (const std::string& arg : levels) {
    std::error_code ec;
    // An existing file wins over a template name: "Level3" with no such file in the working
    // directory becomes templates/Level3.json in the data folder. The error_code overload keeps a
    // failed lookup from throwing.
    fs::path file =
        fs::is_regular_file(arg, ec) ? fs::path(arg) : ro.gameDataDir / "templates" / (arg + ".json");
    fl::Json tree;
    try {
      std::ifstream in(file);
      // Thrown so that a file that does not open takes the same path as one that does not parse:
      // one fault, then the next level.
      if (!in) throw std::runtime_error("cannot be read");
      tree = fl::Json::parse(in);
    } catch (const std::exception& e) {
      std::cout << file.string() << ": " << e.what() << "\n";
      ++faults;
      continue;
    }
    // Fresh for each level, because CheckProps adds to the counts in kinds without clearing them.
    SceneryReport scenery;
    for (const LevelFault& f : CheckLevel(rt, tree, file.string(), &scenery)) {
      std::cout << file.string() << ": " << f.path << ": " << f.message << "\n";
      ++faults;
    }
    const std::string rootName = tree.is_object() ? tree.value("name", std::string()) : std::string();
    // Stays empty without a proof file or an entry for this level. With {"3": 41250}, a root name
    // that yields level 3 gives 41250.
    std::optional<long long> proofMs;
    if (proofTimes)
      if (const auto it = proofTimes->find(RideClock::LevelFromName(rootName)); it != proofTimes->end())
        proofMs = it->second;
    for (const LevelFault& f : CheckMedalTimes(tree, rootName, proofMs)) {
      std::cout << file.string() << ": " << f.path << ": " << f.message << "\n";
      ++faults;
    }
    if (report) PrintReport(std::cout, file.string(), scenery);
  }
  if (faults == 0) std::cout << "levelcheck: " << levels.size() << " level(s), no faults\n";
  // The count itself is not returned: POSIX keeps only the low eight bits of an exit status, so
  // 256 faults would read as success.
  return faults == 0 ? 0 : 1;
}
