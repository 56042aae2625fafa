#pragma once
// Watches the drawn view during a ride: on every frame the bike flies (neither wheel near
// anything solid, the run still on), it predicts where the chassis comes down (its ballistic
// path traced against the course) and tells whether that landing spot is drawn inside the
// screen, as the main camera frames it this frame. Once the run has ended (a finish or a
// crash) it tells whether the ground under the middle of the view (the nearest ground across
// the screen, past the end of the course) is still drawn in the lower half of the screen. The game never
// needs it: `--camera-check` adds it to a ride.

#include <filesystem>
#include <functional>
#include <string>

#include "platform/core/ClassInfo.h"
#include "platform/core/EngineModule.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "riding/RideShots.h"

namespace fl {
class Runtime;
}
class Motorcycle_Controller;

struct LandingViewCheckOptions {
  int level = 0;                   // for the report only
  std::filesystem::path shotsDir;  // pictures at the top of long jumps and after the run ended
  int maxFlightShots = 6;          // the first long flights; one picture after each of the first two ends
  // Once the autopilot is done, end the run this many game seconds later (< 0: leave it be).
  double quitAfterAutopilot = -1;
};

struct LandingViewFigures {
  int airborneFrames = 0;       // frames checked
  int outside = 0;              // of those, frames whose landing spot was off the screen
  int noLanding = 0;            // airborne frames whose path met nothing within the look-ahead
  int jumps = 0;                // flights of at least half a second
  float longestFlight = 0;      // seconds
  float closestToEdge = 1;      // nearest a landing spot came to the screen's edge, as a share of
                                // the screen (negative: outside)
  int endedFrames = 0;          // frames after a finish or a crash
  int groundOutOfPlace = 0;     // of those, frames whose ground was not in the lower half
  float widestView = 1;         // the widest view seen, as the camera's viewScale
  float largestZoomStep = 0;    // largest change of viewScale from one frame to the next (share)
  float largestOffsetStep = 0;  // largest change of the view offset from one frame to the next (m)
  std::string firstMiss;        // where the first landing off the screen was
};

class LandingViewCheck final : public fl::EngineModule {
 public:
  LandingViewCheck(fl::Runtime& rt, LandingViewCheckOptions options);
  // Says how it went (through onEnd) when the run is over, however it ended.
  ~LandingViewCheck() override;

  // After the frame's hooks and before the next frame: the state as it is drawn.
  void Render(fl::Runtime& rt) override;

  const LandingViewFigures& Figures() const { return figures_; }
  // "camera check: level 10, airborne frames 412, landing outside the view 0, ..."
  std::string ReportLine() const;
  fl::Json FiguresJson() const;
  // Called once, as the run ends (the program prints the report line from it).
  std::function<void(const LandingViewCheck&)> onEnd;

 private:
  void CheckFlight(Motorcycle_Controller& bike);
  void CheckEnded();
  void WatchSteps();
  bool Airborne(Motorcycle_Controller& bike) const;

  fl::Runtime& rt_;
  LandingViewCheckOptions options_;
  LandingViewFigures figures_;
  fl::Ref<fl::SceneObject> bikeObject_;
  double bikeSince_ = 0;  // when the current bike appeared
  double flightSince_ = -1;
  float lastVy_ = 0;
  bool apexShot_ = false;
  double endedSince_ = -1;
  bool endedShot_ = false;
  bool haveLastView_ = false;
  float lastScale_ = 1;
  fl::Vector2 lastOffset_;
  RideShots shots_;
  int flightShots_ = 0, endedShots_ = 0;
  double quitAt_ = -1;
};

LandingViewCheck& AddLandingViewCheck(fl::Runtime& rt, LandingViewCheckOptions options);
