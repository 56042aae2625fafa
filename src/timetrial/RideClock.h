#pragma once
// The level clock. It counts physics steps, 0.02 s each, so a slow frame or a dropped step never
// costs the rider time: from the first step the bike can be driven (a started, controllable bike)
// until the bike crosses the finish. No physics steps while the game is paused, so the clock
// stands still then. It runs on through a crash and a respawn at a checkpoint (each respawn is a
// fault) and starts from zero on a restart: whenever a level object (tagged "Level") other than
// the one being timed is in the scene (the level placed again, the scene loaded again, another
// level). A scene without a level object is a course of its own (a test track): its attempt
// starts when it is loaded, under level 0, which keeps no best. At the finish it keeps the best time and
// medal (timetrial/BestTimes) and tells its listeners.
//
// The level's number is read from the level object's name ("Level7", "Level7(Clone)"), as both
// the menu and the command line place levels from their templates; the menu's level in play
// stands in for a level object named otherwise.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/EngineModule.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeListCache.h"
#include "timetrial/Medal.h"

namespace fl {
class Runtime;
}
class Motorcycle_Controller;

class RideClock final : public fl::EngineModule {
 public:
  static constexpr long long kStepMs = 20;

  static RideClock* Of(fl::Runtime& rt);  // the runtime's clock, or null

  long long Steps() const { return steps_; }
  long long Millis() const { return steps_ * kStepMs; }
  int Faults() const { return faults_; }
  bool Running() const { return running_; }
  bool Finished() const { return finished_; }
  int Level() const { return level_; }      // the level being timed (0 when none is known)
  int Attempt() const { return attempt_; }  // goes up by one at every start and restart of a level
  // The result of the last finish of this attempt (level 0 before one).
  const RideResult& LastResult() const { return result_; }

  void AddAttemptListener(std::function<void(int level)> f) { attemptListeners_.push_back(std::move(f)); }
  // index in pass order, from 0
  void AddCheckpointListener(std::function<void(int index, long long ms)> f) {
    checkpointListeners_.push_back(std::move(f));
  }
  // After the best is saved.
  void AddFinishListener(std::function<void(const RideResult&)> f) {
    finishListeners_.push_back(std::move(f));
  }

  // "m:ss.cc", e.g. 83450 -> "1:23.45" (hundredths cut, never rounded up).
  static std::string Format(long long ms);
  // The level number in a level object's name: "Level12(Clone)" -> 12; 0 for any other name.
  static int LevelFromName(const std::string& name);

  void PhysicsStep(fl::Runtime& rt, float dt) override;

 private:
  void BeginAttempt(fl::Runtime& rt, fl::SceneObject& level);
  void Finish(fl::Runtime& rt, fl::SceneObject* level);

  fl::Ref<fl::SceneObject> levelObject_;
  std::uint64_t seenObjects_ = 0;  // the runtime's objects as of the last look for the level
  fl::TypeListCache<Motorcycle_Controller> bikes_;
  fl::Ref<Motorcycle_Controller> bike_;
  fl::Ref<fl::Transform> lastCheckpoint_;
  long long steps_ = 0;
  int faults_ = 0;
  int checkpoints_ = 0;
  bool running_ = false;
  bool finished_ = false;
  int level_ = 0;
  int attempt_ = 0;
  RideResult result_;
  std::vector<std::function<void(int)>> attemptListeners_;
  std::vector<std::function<void(int, long long)>> checkpointListeners_;
  std::vector<std::function<void(const RideResult&)>> finishListeners_;
};

// Adds the clock (after the physics world, so it sees the finish in the step that reaches it) and
// its "RideClock" entry of the state dump.
RideClock& AddRideClock(fl::Runtime& rt);
