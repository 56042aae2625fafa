#pragma once
// Records every ride as a Replay: from the frame a level is placed until its finish, or until the
// level is left for another (or the game ends). A restart of the same level (R, the restart
// buttons, the scene loaded again) goes on in the same recording, since it is one of the inputs;
// the poses start again with the new attempt. The last ride of each level and the best finished
// one are kept in the player's folder; the level tool also writes each ride to a file of its own.
//
// It only reads: the frame's length and steps, the input the frame began with, the bodies' poses.
// The tilt is the one thing it touches: the accelerometer is rounded to the replay's steps before
// the game reads it, so the ride and its replay read the same tilt.

#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <vector>

#include "platform/core/EngineModule.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "timetrial/Replay.h"
#include "timetrial/RidePoses.h"

namespace fl {
class Runtime;
}

struct RideRecorderOptions {
  std::filesystem::path replaysDir;   // the player's replays; empty: none kept
  std::filesystem::path recordTo;     // every ride that ends is also written here; empty: nowhere
  std::filesystem::path gameDataDir;  // for the level's hash
  int screenWidth = 1280, screenHeight = 720;
};

class RideRecorder final : public fl::EngineModule {
 public:
  RideRecorder(fl::Runtime& rt, RideRecorderOptions options);
  // A ride still under way is kept as the level's last ride.
  ~RideRecorder() override;

  void BeginFrame(fl::Runtime& rt) override;
  void PhysicsStep(fl::Runtime& rt, float dt) override;
  void EndFrame(fl::Runtime& rt) override;

  bool Recording() const { return recording_; }
  // The ride under way (empty between rides).
  const Replay& Current() const { return replay_; }
  // Called with each ride that ended, after it was kept.
  std::function<void(const Replay&)> onRideEnd;

  static std::filesystem::path LastRidePath(const std::filesystem::path& replaysDir, int level);
  static std::filesystem::path BestRidePath(const std::filesystem::path& replaysDir, int level);

  // The level number of a placed level's object ("Level7", "Level7(Clone)"); 0 for anything else.
  static int LevelNumberOf(const fl::SceneObject& level);

 private:
  void Begin(fl::Runtime& rt, int level);
  void End(fl::Runtime& rt, bool finished);
  void Keep(bool finished);
  void Write(Replay ride);
  std::filesystem::path GameData() const;
  void ReportWrites(bool wait);
  void SamplePoses(std::size_t index);

  fl::Runtime& rt_;
  RideRecorderOptions options_;
  Replay replay_;
  bool recording_ = false;
  fl::Ref<fl::SceneObject> level_;
  int levelNumber_ = 0;
  std::optional<std::size_t> goneSince_;  // the frame the level went (a restart brings it back)
  RidePoses bike_;
  std::vector<PartPose> poses_;
  std::uint64_t lastPoseHash_ = 0;
  long long clockMs_ = 0;  // the ride clock as the last frame left it
  int clockFaults_ = 0;
  long long sampledSteps_ = -1;
  // The clock and the held keys as the last frame left them: where a ride starting in the next
  // frame begins.
  double endTime_ = 0, endAccumulator_ = 0;
  std::vector<fl::KeyCode> keysHeld_;
  std::vector<int> buttonsHeld_;
  std::map<int, std::uint64_t> levelHashes_;
  std::future<std::string> writing_;  // the rides being written; what went wrong, line by line
};

// Added after the ride clock, whose steps it samples the poses by.
RideRecorder& AddRideRecorder(fl::Runtime& rt, RideRecorderOptions options);

class RideClock;
// The pose sample a physics step of the ride clock takes, if any: sample k after step 2k + 1, so
// that the samples are 1/25 s apart on the ride clock.
std::optional<std::size_t> PoseSampleAt(const RideClock* clock);
