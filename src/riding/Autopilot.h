#pragma once
// A robot rider that proves a level can be finished. It rides the live bike only through the
// four arrow keys a player would press (throttle, brake, lean back, lean forward), queued at the
// start of each frame, and after a crash it presses C (back to the last checkpoint) or R
// (restart) like a player would. It applies no forces of its own.
//
// On the ground it keeps the chassis close to the slope under the wheels; in the air it aims
// the chassis at the slope of the predicted landing spot (the ballistic path of the chassis
// traced against the course), and turns a back flip when the air time leaves room for one.
// Levels steer it with AutopilotHint stretches (speed limits, flips asked for or forbidden).
//
// It rides as one of two drivers. The expert sees everything at once and answers every frame. The
// novice has a player's limits: it acts on what it saw a reaction time ago, leans full back,
// not at all or full forward and changes its lean at most every reaction time, sees the ground
// only a few metres ahead (a landing or a moving obstacle farther away is unknown to it) and
// never asks for a flip.
//
// The run ends on the finish, after too many crashes, when the bike makes no headway, or at the
// time limit; the outcome says which and where.

#include <deque>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/core/EngineModule.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeListCache.h"
#include "platform/input/Input.h"
#include "riding/RideShots.h"

namespace fl {
class Runtime;
}
class Motorcycle_Controller;
class AutopilotHint;
class SplineAnimator;

enum class AutopilotDriver { Expert, Novice };

struct AutopilotOptions {
  int level = 0;           // for the report only
  double timeLimit = 240;  // game seconds from the first sight of the bike
  int maxCrashes = 12;
  double stuckSeconds = 15;        // no headway for this long ends the run
  bool quitWhenDone = true;        // ask the runtime to quit once the outcome is known
  std::filesystem::path shotsDir;  // screenshots at the start, at each crash and at the end
  bool trace = false;              // one debug-log line per frame about what it sees and does
  AutopilotDriver driver = AutopilotDriver::Expert;
  double startDelay = 0;  // game seconds the first bike waits, keys up, before it rides off
};

// "expert" or "novice"; false for anything else.
bool ParseAutopilotDriver(const std::string& name, AutopilotDriver& driver);

// The novice's limits.
struct NoviceLimits {
  static constexpr double kReaction = 0.25;  // seconds from seeing to pressing
  static constexpr double kLeanHold = 0.25;  // seconds a lean is kept at least
  static constexpr float kSight = 10;        // metres ahead it reads the ground
  // How it rides within those limits.
  static constexpr float kTopSpeed = 14;        // metres per second it never goes beyond
  static constexpr float kSpeedMargin = 0.85f;  // of a stretch's speed limit, and of its top speed
  static constexpr float kWheelie = 8;          // degrees nose-up over the ground that close the throttle
  static constexpr float kWheelieBrake = 25;    // degrees nose-up over the ground that put the brake on
  static constexpr float kNoseDown = 15;        // degrees nose-down under the ground that make it lean back
};

struct AutopilotOutcome {
  bool done = false;
  bool finished = false;
  double gameTime = 0;  // seconds from the first sight of the bike to the end
  int flips = 0;
  int backFlips = 0;
  int frontFlips = 0;
  int crashes = 0;
  int score = 0;        // the bike's score at the end
  fl::Vector3 stuckAt;  // where the rider last crashed or stopped making headway
  float bestX = 0;      // farthest x the chassis reached
  std::string reason;   // why the run ended without the finish; empty when finished
};

class Autopilot final : public fl::EngineModule {
 public:
  Autopilot(fl::Runtime& rt, AutopilotOptions options);
  // A run that ends (its time is up) before the outcome is known still reports.
  ~Autopilot() override;

  void BeginFrame(fl::Runtime& rt) override;

  const AutopilotOptions& Options() const { return options_; }
  const AutopilotOutcome& Outcome() const { return outcome_; }
  bool Done() const { return outcome_.done; }
  // "autopilot: level 3 finished, time 41.2 s, flips 2, crashes 0" and, when not finished,
  // ", stuck at x=.. y=..: <reason>".
  std::string ReportLine() const;
  fl::Json OutcomeJson() const;

  // Called once when the outcome is known (the program prints the report line from it).
  std::function<void(const Autopilot&)> onDone;

  // The time a rotation of `degrees` takes from the angular speed `omega` (degrees per second)
  // with the angular acceleration `alpha` and the top angular speed `omegaMax`, ending at rest:
  // full push, then full counter-push. Exposed so the flip rule can be checked without a ride.
  static float RotationTime(float degrees, float omega, float alpha, float omegaMax);

 private:
  struct Sight {
    bool contact = false;  // a wheel touches (or nearly touches) something solid
    float slope = 0;       // degrees, of the ground under the wheels
    float slopeThen = 0;   // degrees, of the ground the wheels reach a reaction time on (novice)
    bool landingKnown = false;
    float landingTime = 0;   // seconds until the chassis path meets the course
    float landingSlope = 0;  // degrees, of the surface there
    fl::Vector3 landingPoint;
  };
  enum class Lean { None, Back, Forward };
  struct Keys {
    double at = 0;  // when the decision was made
    bool throttle = false, brake = false;
    Lean lean = Lean::None;
  };

  void Conclude(bool finished, const std::string& reason, const fl::Vector3& where);
  void Ride(Motorcycle_Controller& bike);
  void AfterCrash(Motorcycle_Controller& bike);
  Sight Look(Motorcycle_Controller& bike) const;
  bool MoverAhead(Motorcycle_Controller& bike, float speed, float maxSpeed) const;
  const AutopilotHint* HintAt(float x) const;
  void SetKeys(bool throttle, bool brake, Lean lean);
  // The keys go down as decided (the expert) or a reaction time later, with the lean held
  // (the novice).
  void Press(const Keys& decided);
  bool Novice() const { return options_.driver == AutopilotDriver::Novice; }
  void SetKey(fl::KeyCode key, bool down);
  void ReleaseAll();
  void CountFlips();
  int RayMask() const;

  fl::Runtime& rt_;
  AutopilotOptions options_;
  AutopilotOutcome outcome_;
  bool held_[4] = {false, false, false, false};  // up, down, left, right
  fl::KeyCode tapped_ = fl::KeyCode::None;       // a key pressed last frame, released this frame

  fl::Ref<fl::SceneObject> bikeObject_;  // the bike being ridden (a respawn makes a new one)
  bool seenBike_ = false;
  bool startShot_ = false;
  fl::Vector3 lastSeenAt_{};  // the bike's body, as of the last frame it was there
  double startTime_ = 0;
  double noBikeSince_ = -1;
  double crashTime_ = -1;  // when the current bike crashed; < 0 while it rides
  double respawnPressedAt_ = -1;
  bool bikeRode_ = false;   // the current bike has been seen riding (its start step ran)
  double stallSince_ = -1;  // the bike stands still with the throttle open since then
  float unwrapped_ = 0;     // chassis angle without wrapping, degrees
  float lastAngle_ = 0;
  double airSince_ = -1;
  float flipTarget_ = 0;  // unwrapped angle the current jump aims at
  bool flipCommitted_ = false;
  float progressX_ = -1e9f;
  double progressTime_ = 0;
  int lastScore_ = 0;
  RideShots shots_;
  double firstRideAt_ = -1;   // when the run's first bike could first be ridden
  std::deque<Keys> decided_;  // the novice's decisions not yet acted on, oldest first
  Lean pressedLean_ = Lean::None;
  double leanSince_ = -1e9;  // when the novice last changed its lean
  // The level's hints and moving obstacles, looked at every frame.
  mutable fl::TypeListCache<AutopilotHint> hints_;
  mutable fl::TypeListCache<SplineAnimator> movers_;
};

// Adds the autopilot to a runtime (after the modules that place the level).
Autopilot& AddAutopilot(fl::Runtime& rt, AutopilotOptions options);
