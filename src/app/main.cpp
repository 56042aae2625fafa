// The flipline program: reads the command line and runs the game.

#include <CLI/CLI.hpp>
#include <cmath>
#include <iostream>
#include <utility>

#include "game/GameSetup.h"
#include "platform/core/Application.h"
#include "platform/core/Settings.h"

int main(int argc, char** argv) {
  CLI::App cli{"Flipline: a side-view stunt-motorbike game"};
  fl::AppOptions opts;
  GameOptions game;
  std::string logLevel = "info";
  std::string gameDataDir, playerDir, size = "1280x720", settingsFile;
  bool version = false;
  cli.add_flag("--headless", opts.headless,
               "Run without a display, as fast as possible (frames of 1/60 s, physics steps of 0.02 s)");
  cli.add_option("--data-dir", playerDir, "The player's data folder")->default_str("$XDG_DATA_HOME/flipline");
  cli.add_option("--game-data", gameDataDir, "The game's data folder (scenes, templates)")
      ->default_str("found next to the program or in ../share/flipline");
  cli.add_option("--settings", settingsFile,
                 "The settings file (headless runs use the defaults unless given)")
      ->default_str("$XDG_CONFIG_HOME/flipline/settings.toml");
  cli.add_option("--scene", opts.scene, "First scene, by build-list index or name")->default_str("0");
  auto* secs = cli.add_option("--seconds", opts.seconds, "Stop after this many seconds of game time")
                   ->default_str("run until quit");
  cli.add_option("--frames", opts.frames, "Stop after this many frames")
      ->excludes(secs)
      ->default_str("run until quit");
  cli.add_option("--input", opts.inputFile, "Input timeline (JSON Lines) to play")->default_str("none");
  cli.add_option("--dump", opts.dumpFile,
                 "Write a JSON dump of the state at the end to FILE, or - for stdout")
      ->default_str("none");
  auto* sizeOption =
      cli.add_option("--size", size, "Window size, WxH (over the settings file's)")->capture_default_str();
  cli.add_option("--ads", game.ads, "Advertising network: fill, nofill or offline")
      ->check(CLI::IsMember({"fill", "nofill", "offline"}))
      ->capture_default_str();
  cli.add_flag("--touch", game.touch, "Play with the on-screen touch controls");
  cli.add_option("--log-level", logLevel, "Lowest level printed: debug, info, warning, error, off")
      ->capture_default_str();
  cli.add_option("--level", game.level, "Put this level in play once the first scene is up")
      ->check(CLI::Range(1, 999))
      ->default_str("none");
  cli.add_flag("--autopilot", game.autopilot, "Ride with the autopilot and print how it went");
  cli.add_option("--frame-times", opts.frameTimesFile,
                 "Write the wall time of every frame (microseconds) to FILE")
      ->default_str("none");
  cli.add_flag("--draw-every-frame", game.drawEveryFrame,
               "Draw every frame even when headless (for measuring)");
  cli.add_flag("--unpaced", opts.unpaced,
               "In a window, draw frames as fast as they can be made, without waiting for the display "
               "(for measuring)");
  cli.add_option("--autopilot-shots", game.autopilotShots, "Folder for the autopilot's screenshots")
      ->default_str("none");
  cli.add_flag("--autopilot-trace", game.autopilotTrace,
               "Print what the autopilot sees and does, every frame");
  cli.add_flag("--autopilot-stay", game.autopilotStay,
               "Keep running when the autopilot is done (the input timeline goes on)");
  cli.add_option("--autopilot-driver", game.autopilotDriver,
                 "Who the autopilot rides as: expert (sees all, answers at once) or novice (a player's "
                 "reaction time, sight and lean)")
      ->check(CLI::IsMember({"expert", "novice"}))
      ->capture_default_str();
  cli.add_option("--autopilot-start-delay", game.autopilotStartDelay,
                 "Seconds the autopilot waits, keys up, before its first throttle")
      ->check(CLI::Range(0.0, 60.0))
      ->capture_default_str();
  cli.add_flag("--camera-check", game.cameraCheck,
               "Check on every frame the bike flies that its landing spot is drawn on the screen, "
               "and print the figures at the end");
  cli.add_flag("--version", version, "Print the version and stop");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version-like exits keep their 0; every mistake on the command line is a
    // usage error, status 2, like the game's own checks below.
    return cli.exit(e) == 0 ? 0 : 2;
  }

  if (version) {
    std::cout << "flipline " << FLIPLINE_VERSION << "\n";
    return 0;
  }
  if (!fl::DebugLog::ParseLevel(logLevel, opts.logLevel)) {
    std::cerr << "flipline: unknown log level \"" << logLevel << "\"\n";
    return 2;
  }
  if (!ParseSize(size, game.width, game.height)) {
    std::cerr << "flipline: --size takes WxH, for example 1280x720\n";
    return 2;
  }
  // "nan" and "inf" read as numbers, but a run of either length would never end.
  if (opts.seconds && !std::isfinite(*opts.seconds)) {
    std::cerr << "flipline: --seconds takes a finite number of seconds, for example 250\n";
    return 2;
  }
  // An empty folder name would quietly fall back to the player's own folder (or the installed
  // game data) instead of the one meant.
  for (const auto& [option, value] :
       {std::pair{"--data-dir", &playerDir}, std::pair{"--game-data", &gameDataDir}}) {
    if (cli.get_option(option)->count() > 0 && value->empty()) {
      std::cerr << "flipline: " << option << " needs a folder name\n";
      return 2;
    }
  }
  opts.gameDataDir = gameDataDir;
  opts.playerDir = playerDir;
  game.headless = opts.headless;
  game.unpaced = opts.unpaced;
  game.reportOnStderr = opts.dumpFile == "-";
  game.sizeGiven = sizeOption->count() > 0;
  // Headless runs (tests, tools) must not depend on the player's own settings.
  game.settingsFile = !settingsFile.empty() ? settingsFile
                      : opts.headless       ? std::string()
                                            : fl::Settings::DefaultPath().string();

  fl::Application app(opts);
  return app.Run([&game](fl::Runtime& rt, fl::InputTimeline& timeline, const fl::AppOptions&) {
    InstallGame(rt, &timeline, game);
  });
}
