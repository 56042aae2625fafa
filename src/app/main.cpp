// The flipline program: reads the command line and runs the game.

#include <CLI/CLI.hpp>
#include <iostream>
#include <string>
#include <tuple>

#include "app/UsageCheck.h"
#include "game/GameSetup.h"
#include "game/ReplayLaunch.h"
#include "platform/core/Application.h"
#include "platform/core/Settings.h"

namespace {

// --help lists the player's options first, then those for measuring and testing the game.
const char* const kPlaying = "Playing";
const char* const kTesting = "Measuring and testing";

// Longest runs the command line takes: far beyond any test or measurement, short of overflow.
constexpr double kMaxSeconds = 1e7;
// At 60 frames a second, kMaxSeconds comes to 600 million frames, which is within this limit.
constexpr long long kMaxFrames = 1'000'000'000;

// Returns the status so that a check can report and leave main in one statement. It writes to
// standard error, which keeps the message out of a dump sent to standard output.
int UsageError(const std::string& message) {
  std::cerr << "flipline: " << message << "\n";
  return 2;
}

}  // namespace

// Works in stages: declare the options, parse, check the values the parser took as plain text,
// settle what depends on several options, and only then build the application. A mistake therefore
// ends the program with status 2 before the game starts.
int main(int argc, char** argv) {
  CLI::App cli{"Flipline: a side-view stunt-motorbike game"};
  // Two sets of options: `opts` goes to the application, `game` to InstallGame. The parser writes
  // straight into their fields and into the locals below, so these must be declared before the
  // options and live until parsing is done.
  fl::AppOptions opts;
  GameOptions game;
  // A player's window shows warnings and errors only; headless runs (tools, tests) say more.
  std::string logLevel = "info";
  // `size`, `seconds` and `frames` are kept as text so that the checks in usage can word the
  // errors. The empty strings stand for options not given.
  std::string gameDataDir, playerDir, size = "1280x720", settingsFile, seconds, frames;
  bool version = false;
  cli.set_help_flag("-h,--help", "Print this help message and stop")->group(kPlaying);

  // The player's options.
  auto* sizeOption =
      cli.add_option("--size", size,
                     "Window size, WxH from " + std::to_string(kMinWindowWidth) + "x" +
                         std::to_string(kMinWindowHeight) + " to " + std::to_string(kMaxWindowSize) + "x" +
                         std::to_string(kMaxWindowSize) + " (over the settings file's)")
          ->type_name("WxH")
          ->capture_default_str()
          ->group(kPlaying);
  cli.add_flag("--touch", game.touch, "Play with the on-screen touch controls")->group(kPlaying);
  // default_str only sets the text that --help shows and gives the variable no value;
  // capture_default_str, used elsewhere, shows the value the variable holds now.
  cli.add_option("--scene", opts.scene, "First scene, by build-list index or name")
      ->type_name("INDEX|NAME")
      ->default_str("0")
      ->group(kPlaying);
  // A first, wide limit, as the game's data has not been found yet; the real number of levels is
  // checked after parsing.
  cli.add_option("--level", game.level, "Put this level in play once the first scene is up")
      ->check(CLI::Range(1, 999))
      ->default_str("none")
      ->group(kPlaying);
  cli.add_option("--data-dir", playerDir, "The player's data folder")
      ->type_name("DIR")
      ->default_str("$XDG_DATA_HOME/flipline")
      ->group(kPlaying);
  cli.add_option("--settings", settingsFile,
                 "The settings file (headless runs use the defaults unless given)")
      ->type_name("FILE")
      ->default_str("$XDG_CONFIG_HOME/flipline/settings.toml")
      ->group(kPlaying);
  cli.add_option("--game-data", gameDataDir, "The game's data folder (scenes, templates)")
      ->type_name("DIR")
      ->default_str("found from where the program is")
      ->group(kPlaying);
  // The option is kept because its default depends on --headless, and only its count can tell a
  // typed "info" from the initial one.
  auto* logLevelOption =
      cli.add_option("--log-level", logLevel, "Lowest level printed: debug, info, warning, error, off")
          ->type_name("LEVEL")
          ->default_str("warning in a window, info headless")
          ->group(kPlaying);
  std::string replayFile;
  auto* replayOption =
      cli.add_option("--replay", replayFile,
                     "Play back a recorded ride (in a window, or --headless) and say whether it reproduced")
          ->type_name("FILE")
          ->default_str("none")
          ->group(kPlaying);
  cli.add_flag("--version", version, "Print the version and stop")->group(kPlaying);

  // Measuring and testing the game.
  cli.add_flag("--headless", opts.headless,
               "Run without a display, as fast as possible (frames of 1/60 s, physics steps of 0.02 s)")
      ->group(kTesting);
  // The cast to a whole number keeps the help text at 10000000, where std::to_string of a double
  // would add six decimals. The pointer is kept for the exclusion in --frames.
  auto* secs = cli.add_option("--seconds", seconds,
                              "Stop after this many seconds of game time (above 0, at most " +
                                  std::to_string(static_cast<long long>(kMaxSeconds)) + ")")
                   ->type_name("SECONDS")
                   ->default_str("run until quit")
                   ->group(kTesting);
  // Either limit may end a run but not both: giving --seconds as well is a parse error, so it ends
  // with status 2.
  cli.add_option("--frames", frames, "Stop after this many frames (1 to " + std::to_string(kMaxFrames) + ")")
      ->type_name("N")
      ->excludes(secs)
      ->default_str("run until quit")
      ->group(kTesting);
  cli.add_option("--input", opts.inputFile, "Input timeline (JSON Lines) to play")
      ->type_name("FILE")
      ->default_str("none")
      ->group(kTesting);
  cli.add_option("--dump", opts.dumpFile,
                 "Write a JSON dump of the state at the end to FILE, or - for stdout")
      ->type_name("FILE")
      ->default_str("none")
      ->group(kTesting);
  cli.add_option("--ads", game.ads, "Advertising network: fill, nofill or offline")
      ->check(CLI::IsMember({"fill", "nofill", "offline"}))
      ->capture_default_str()
      ->group(kTesting);
  cli.add_option("--frame-times", opts.frameTimesFile,
                 "Write the wall time of every frame (microseconds) to FILE")
      ->type_name("FILE")
      ->default_str("none")
      ->group(kTesting);
  cli.add_flag("--draw-every-frame", game.drawEveryFrame,
               "Draw every frame even when headless (for measuring)")
      ->group(kTesting);
  cli.add_flag("--unpaced", opts.unpaced,
               "In a window, draw frames as fast as they can be made, without waiting for the display "
               "(for measuring)")
      ->group(kTesting);
  cli.add_flag("--autopilot", game.autopilot, "Ride with the autopilot and print how it went")
      ->group(kTesting);
  cli.add_option("--autopilot-shots", game.autopilotShots, "Folder for the autopilot's screenshots")
      ->type_name("DIR")
      ->default_str("none")
      ->group(kTesting);
  cli.add_flag("--autopilot-trace", game.autopilotTrace,
               "Print what the autopilot sees and does, every frame")
      ->group(kTesting);
  cli.add_flag("--autopilot-stay", game.autopilotStay,
               "Keep running when the autopilot is done (the input timeline goes on)")
      ->group(kTesting);
  cli.add_option("--autopilot-driver", game.autopilotDriver,
                 "Who the autopilot rides as: expert (sees all, answers at once) or novice (a player's "
                 "reaction time, sight and lean)")
      ->check(CLI::IsMember({"expert", "novice"}))
      ->capture_default_str()
      ->group(kTesting);
  cli.add_option("--autopilot-start-delay", game.autopilotStartDelay,
                 "Seconds the autopilot waits, keys up, before its first throttle")
      ->check(CLI::Range(0.0, 60.0))
      ->capture_default_str()
      ->group(kTesting);
  cli.add_option("--record", game.recordTo,
                 "Also write each recorded ride to FILE (the level tool's proof rides)")
      ->type_name("FILE")
      ->default_str("none")
      ->group(kTesting);
  // The flag is the reverse of game.recordRides, so it has its own variable and is applied after
  // parsing.
  bool noRecording = false;
  cli.add_flag("--no-recording", noRecording,
               "Keep no recording of the rides (for measuring what recording costs)")
      ->group(kTesting);
  // Text again, read after parsing, when it is also known whether the run is headless.
  std::string unevenSeed;
  cli.add_option("--uneven-frames", unevenSeed,
                 "Headless frames of uneven lengths, 7 to 40 ms, drawn from this seed (for testing replays)")
      ->type_name("SEED")
      ->default_str("none")
      ->group(kTesting);
  cli.add_flag("--camera-check", game.cameraCheck,
               "Check on every frame the bike flies that its landing spot is drawn on the screen, "
               "and print the figures at the end")
      ->group(kTesting);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::Success& e) {
    // --help arrives here as an exception. CLI::Success derives from CLI::ParseError, so this
    // handler must come first, or asking for help would end as a usage error. cli.exit prints the
    // help and gives status 0.
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    // Every mistake on the command line is a usage error, status 2, like the checks below;
    // the parser's own codes (105 to 115) say nothing to a shell script.
    std::cerr << "flipline: " << e.what() << "\nRun with --help for the options and their values.\n";
    return 2;
  }

  // Answered before the checks below, so a bad --size beside --version does not matter; a mistake
  // the parser itself finds still comes first.
  if (version) {
    std::cout << "flipline " << FLIPLINE_VERSION << "\n";
    return 0;
  }
  std::string error;
  // A window without --log-level gets "warning"; a headless run keeps "info", and a level that was
  // typed stands in both.
  if (logLevelOption->count() == 0 && !opts.headless) logLevel = "warning";
  if (!fl::DebugLog::ParseLevel(logLevel, opts.logLevel))
    return UsageError("--log-level takes debug, info, warning, error or off, not \"" + logLevel + "\"");
  // The default goes through the same check as a typed size, so width and height are filled in
  // from here on.
  if (!usage::ReadWindowSize("--size", size, game.width, game.height, error)) return UsageError(error);
  // Asks the count rather than testing for empty text, so --seconds "" reaches ReadSeconds and is
  // refused instead of meaning no limit. The local keeps opts.seconds untouched until the value
  // has passed.
  if (cli.get_option("--seconds")->count() > 0) {
    double s = 0;
    if (!usage::ReadSeconds("--seconds", seconds, kMaxSeconds, s, error)) return UsageError(error);
    opts.seconds = s;
  }
  if (cli.get_option("--frames")->count() > 0) {
    long long n = 0;
    if (!usage::ReadWholeNumber("--frames", frames, 1, kMaxFrames, n, error)) return UsageError(error);
    opts.frames = n;
  }
  // An empty name would quietly mean "none" (or the default folder, or the first scene) instead
  // of the one meant.
  for (const auto& [option, value, what] : {
           // The list must have one tuple type, so each entry has to point to a std::string; an
           // option stored as another type needs a test of its own.
           std::tuple{"--data-dir", &playerDir, "a folder name"},
           std::tuple{"--game-data", &gameDataDir, "a folder name"},
           std::tuple{"--settings", &settingsFile, "a file name"},
           std::tuple{"--input", &opts.inputFile, "a file name"},
           std::tuple{"--dump", &opts.dumpFile, "a file name, or - for the standard output"},
           std::tuple{"--autopilot-shots", &game.autopilotShots, "a folder name"},
           std::tuple{"--scene", &opts.scene, "a scene's index in the build list or its name"},
       }) {
    // An option left out is empty too, and that is fine; only one that was given and is empty is
    // refused.
    if (cli.get_option(option)->count() > 0 && value->empty())
      return UsageError(std::string(option) + " needs " + what);
  }
  if (cli.get_option("--frame-times")->count() > 0 && opts.frameTimesFile.empty())
    return UsageError("--frame-times needs a file name");
  if (cli.get_option("--record")->count() > 0 && game.recordTo.empty())
    return UsageError("--record needs a file name");
  // The text is checked before the need for --headless, so a bad seed in a window is reported as a
  // bad seed.
  if (cli.get_option("--uneven-frames")->count() > 0) {
    long long seed = 0;
    if (!usage::ReadWholeNumber("--uneven-frames", unevenSeed, 0, 1'000'000'000, seed, error))
      return UsageError(error);
    if (!opts.headless)
      return UsageError("--uneven-frames is for headless runs (a window's frames are uneven already)");
    // The limit of 1'000'000'000 fits a 32-bit unsigned, so the cast loses nothing.
    opts.unevenFramesSeed = static_cast<unsigned>(seed);
  }
  // Only ever switches recording off; without the flag the default in GameOptions stands.
  if (noRecording) game.recordRides = false;
  opts.gameDataDir = gameDataDir;
  opts.playerDir = playerDir;

  // A replay says which scene and level it was ridden in, on what screen and with which controls.
  if (replayOption->count() > 0) {
    if (replayFile.empty()) return UsageError("--replay needs a file name");
    // These options would contradict what the recording fixes, so they are refused by name rather
    // than ignored. Others, such as --headless, --size and --ads, may go with a replay.
    for (const char* other : {"--autopilot", "--level", "--scene", "--input", "--record", "--touch"})
      if (cli.get_option(other)->count() > 0)
        return UsageError(std::string("--replay plays a recorded ride; it cannot be given ") + other);
    // Runs before the level check and before sizeGiven is worked out, so whatever it puts into
    // `game` is taken into account by both.
    if (!PrepareReplay(replayFile, game, opts.scene, error)) return UsageError(error);
  }
  if (game.level > 0) {
    // Counts in the folder the game will use: the one given, or else the one found from the
    // program's place. With 12 levels there, --level 13 passes the parser's limit of 999 but is
    // refused here.
    const int levels =
        usage::LevelCount(gameDataDir.empty() ? fl::Application::FindGameDataDir() : opts.gameDataDir);
    if (game.level > levels)
      return UsageError("--level " + std::to_string(game.level) + ": the game has levels 1 to " +
                        std::to_string(levels));
  }
  // InstallGame is handed `game` and not `opts`, so the settings it shares with the application
  // are copied over.
  game.headless = opts.headless;
  game.unpaced = opts.unpaced;
  // With --dump - the JSON goes to standard output, and reports printed there would spoil it for a
  // program reading it.
  game.reportOnStderr = opts.dumpFile == "-";
  // `size` holds text even when nothing was typed, so the count is what shows that the player
  // chose it. The || keeps a true that was set earlier.
  game.sizeGiven = game.sizeGiven || sizeOption->count() > 0;
  // Headless runs (tests, tools) must not depend on the player's own settings.
  game.settingsFile = !settingsFile.empty() ? settingsFile
                      : opts.headless       ? std::string()
                                            : fl::Settings::DefaultPath().string();

  // Built last, once `opts` has its final values.
  fl::Application app(opts);
  // `game` is captured by reference, so ReplayFailed below looks at the same object the game was
  // installed with. A non-zero status from the run is returned as it is; the replay's result can
  // only turn a 0 into a 1.
  const int status = app.Run([&game](fl::Runtime& rt, fl::InputTimeline& timeline, const fl::AppOptions&) {
    InstallGame(rt, &timeline, game);
  });
  // A replay that did not reproduce (or proves nothing here) is told by the exit status too.
  return status != 0 ? status : (ReplayFailed(game) ? 1 : 0);
}
