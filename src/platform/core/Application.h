#pragma once
// Runs the game: sets up the runtime from the command line's options, opens the store, loads
// the first scene, runs frames until quit (or the asked length), saves, and writes the dump.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/DebugLog.h"

namespace fl {

class InputTimeline;
class Runtime;

struct AppOptions {
  bool headless = false;
  std::filesystem::path gameDataDir;  // the game's data; empty: found next to the program
  std::filesystem::path playerDir;    // the player's data folder; empty: the default
  std::string scene;                  // index or name; empty: scene 0
  std::optional<double> seconds;      // game seconds to run
  std::optional<long long> frames;    // frames to run
  std::string inputFile;
  std::string dumpFile;  // "-" for stdout
  // When set, the wall time of every frame (microseconds, one a line) is written here at the
  // end, for the benchmarks; nothing is timed otherwise.
  std::filesystem::path frameTimesFile;
  LogLevel logLevel = LogLevel::Info;
  // A window's frames come as fast as they can be made: no pacing, no waiting for the display
  // (for measuring drawing; the game paces itself otherwise).
  bool unpaced = false;
  // Headless frames of uneven lengths, 7 to 40 ms drawn from this seed, like a window's under
  // load (for testing that such a ride replays); none: every frame 1/60 s.
  std::optional<unsigned> unevenFramesSeed;
};

class Application {
 public:
  // Called with the runtime before the first scene loads: register components, add modules.
  using Setup = std::function<void(Runtime&, InputTimeline&, const AppOptions&)>;

  explicit Application(AppOptions options);
  ~Application();

  // Returns the process exit code: 0, or 2 for bad data or a bad timeline.
  int Run(const Setup& setup);

  // The app's own keys, bound on the input router to the display: F3 shows and hides the debug
  // overlay, F12 writes a screenshot to the player's pictures folder, F11 switches full screen
  // (from the window's keyboard only). With a timeline, its "screenshot" event writes a picture
  // of the frame to a file. Run calls it once the setup has added the modules; without the
  // display (or without the input router, for the keys) nothing is bound.
  static void BindAppKeys(Runtime& rt, InputTimeline* timeline);

  static std::filesystem::path FindGameDataDir();
  static constexpr double kHeadlessFrameSeconds = 1.0 / 60.0;

 private:
  AppOptions options_;
};

}  // namespace fl
