// levelcheck: checks level templates before they ship. Each argument is a template file or a
// template name in the game's data folder; each fault is printed as "file: object: what".

#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "LevelCheck.h"
#include "game/GameComponents.h"
#include "platform/core/Application.h"
#include "platform/core/BuildList.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Runtime.h"
#include "riding/AutopilotComponents.h"

namespace fs = std::filesystem;

// Returns 0 when no level has a fault, 1 when any has, and 2 when the build list cannot be loaded.
// Help and bad arguments end inside CLI11_PARSE.
int main(int argc, char** argv) {
  CLI::App cli{"levelcheck: reports what a Flipline level template lacks"};
  std::vector<std::string> levels;
  std::string gameDataDir;
  cli.add_option("levels", levels, "Level template files or names (Level1 ... Level20)")->required();
  cli.add_option("--game-data", gameDataDir, "The game's data folder (templates the levels refer to)");
  CLI11_PARSE(cli, argc, argv);

  fl::RuntimeOptions ro;
  ro.gameDataDir = gameDataDir.empty() ? fl::Application::FindGameDataDir() : fs::path(gameDataDir);
  ro.playerDir = fs::temp_directory_path();
  fl::Runtime rt(ro);
  // Keeps the runtime's own messages out of the fault list.
  rt.Log().SetPrintLevel(fl::LogLevel::Off);
  try {
    rt.Build() = fl::BuildList::Load(ro.gameDataDir);  // the layers the levels name
  } catch (const fl::LoadError& e) {
    std::cerr << "levelcheck: " << e.what() << "\n";
    return 2;
  }
  // Component types are registered before any level is built, since CheckLevel looks for several
  // of them on the built objects.
  RegisterGameComponents(rt.Registry());
  RegisterAutopilotComponents(rt.Registry());

  int faults = 0;
  for (const std::string& arg : levels) {
    std::error_code ec;
    fs::path file =
        fs::is_regular_file(arg, ec) ? fs::path(arg) : ro.gameDataDir / "templates" / (arg + ".json");
    fl::Json tree;
    try {
      std::ifstream in(file);
      // Thrown to share the handler with parse errors: either one counts as a fault, and the
      // remaining levels are still checked.
      if (!in) throw std::runtime_error("cannot be read");
      tree = fl::Json::parse(in);
    } catch (const std::exception& e) {
      std::cout << file.string() << ": " << e.what() << "\n";
      ++faults;
      continue;
    }
    for (const LevelFault& f : CheckLevel(rt, tree, file.string())) {
      std::cout << file.string() << ": " << f.path << ": " << f.message << "\n";
      ++faults;
    }
  }
  if (faults == 0) std::cout << "levelcheck: " << levels.size() << " level(s), no faults\n";
  return faults == 0 ? 0 : 1;
}
