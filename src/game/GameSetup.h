#pragma once
// Puts the whole game on a runtime: every component class, the engine modules (physics,
// drawing, audio, advertising, web requests, the Android bridge, links), the layer rules of
// the build list, the dump's view of the live bike, and the timeline events the modules add.

#include <memory>
#include <string>

class Replay;
struct ReplayOutcome;

namespace fl {
class Runtime;
class InputTimeline;
}  // namespace fl

struct GameOptions {
  bool headless = false;
  bool display = true;  // a window (offscreen when headless); tests may go without
  int width = 1280;
  int height = 720;
  bool drawEveryFrame = false;  // headless runs draw every frame too (for measuring drawing)
  bool unpaced = false;         // the window does not wait for the display's refresh
  std::string ads = "fill";     // fill, nofill or offline
  bool touch = false;           // play with the on-screen controls
  bool audio = true;
  int level = 0;                           // a level to put in play once the first scene is up (0: none)
  bool autopilot = false;                  // ride with the autopilot and print how it went
  std::string autopilotShots;              // folder for the autopilot's screenshots (empty: none)
  bool autopilotTrace = false;             // the autopilot's per-frame lines on stderr
  bool autopilotStay = false;              // keep running once the autopilot is done (a timeline goes on)
  std::string autopilotDriver = "expert";  // "expert" or "novice"
  double autopilotStartDelay = 0;          // seconds the autopilot waits before its first throttle
  bool cameraCheck = false;     // check that every landing is drawn on the screen, print the figures
  bool reportOnStderr = false;  // the autopilot's report line goes to stderr (stdout carries the dump)
  std::string settingsFile;     // the player's settings file (empty: defaults, changes kept for this run)
  bool sizeGiven = false;       // width and height came from the command line, over the settings
  bool recordRides = true;      // every ride is recorded; the player's last and best are kept
  std::string recordTo;         // each ride that ends is also written to this file (empty: none)
  // A recorded ride to play back instead of the devices (see game/ReplayLaunch.h), and what came of it.
  std::shared_ptr<Replay> replay;
  std::shared_ptr<ReplayOutcome> replayOutcome;
};

void InstallGame(fl::Runtime& rt, fl::InputTimeline* timeline, const GameOptions& options);

// Whether menus are what the player is looking at, so a keyboard or a game controller steers
// their focus: no ride under way, or the ride is over (crashed, finished) or paused.
bool GameMenusUp(const fl::Runtime& rt);

// The physics module with the build list's layer rules (the rider's parts never collide with
// each other). Part of InstallGame; tests that need only physics call it alone.
void AddGamePhysics(fl::Runtime& rt);

// The smallest and the largest window the game lays out.
constexpr int kMinWindowWidth = 160;
constexpr int kMinWindowHeight = 120;
constexpr int kMaxWindowSize = 8192;

// Reads "WxH" within those sizes; false for anything else.
bool ParseSize(const std::string& text, int& width, int& height);
