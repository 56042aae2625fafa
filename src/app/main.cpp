// The flipline program: reads the command line and runs the game.

#include <CLI/CLI.hpp>
#include <iostream>

#include "flow/GameSetup.h"
#include "platform/Application.h"

int main(int argc, char** argv) {
  CLI::App cli{"Flipline: a side-view stunt-motorbike game"};
  fl::AppOptions opts;
  GameOptions game;
  std::string logLevel = "info";
  std::string dataDir, playerDir, size = "1280x720";
  bool version = false;
  cli.add_flag("--headless", opts.headless, "Run without a display, as fast as possible (fixed 0.02 s steps)");
  cli.add_option("--data-dir", playerDir, "The player's data folder (default $XDG_DATA_HOME/flipline)");
  cli.add_option("--game-data", dataDir, "The game's data folder (scenes, templates); found automatically");
  cli.add_option("--scene", opts.scene, "First scene, by build-list index or name")->capture_default_str();
  auto* secs = cli.add_option("--seconds", opts.seconds, "Stop after this many seconds of game time");
  cli.add_option("--frames", opts.frames, "Stop after this many frames")->excludes(secs);
  cli.add_option("--input", opts.inputFile, "Input timeline (JSON Lines) to play");
  cli.add_option("--dump", opts.dumpFile, "Write a JSON dump of the state at the end to FILE, or - for stdout");
  cli.add_option("--size", size, "Window size, WxH")->capture_default_str();
  cli.add_option("--ads", game.ads, "Advertising network: fill, nofill or offline")
      ->check(CLI::IsMember({"fill", "nofill", "offline"}))
      ->capture_default_str();
  cli.add_flag("--touch", game.touch, "Play with the on-screen touch controls");
  cli.add_option("--log-level", logLevel, "Lowest level printed: debug, info, warning, error, off")
      ->capture_default_str();
  cli.add_option("--level", game.level, "Put this level in play once the first scene is up")->check(CLI::Range(1, 999));
  cli.add_flag("--autopilot", game.autopilot, "Ride with the autopilot and print how it went");
  cli.add_option("--autopilot-shots", game.autopilotShots, "Folder for the autopilot's screenshots");
  cli.add_flag("--autopilot-trace", game.autopilotTrace, "Print what the autopilot sees and does, every frame");
  cli.add_flag("--autopilot-stay", game.autopilotStay, "Keep running when the autopilot is done (the input timeline goes on)");
  cli.add_flag("--version", version, "Print the version and stop");
  CLI11_PARSE(cli, argc, argv);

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
  opts.dataDir = dataDir;
  opts.playerDir = playerDir;
  game.headless = opts.headless;
  game.reportOnStderr = opts.dumpFile == "-";

  fl::Application app(opts);
  return app.Run([&game](fl::Runtime& rt, fl::InputTimeline& timeline, const fl::AppOptions&) {
    InstallGame(rt, &timeline, game);
  });
}
