#pragma once
// Plays a recorded ride back: each frame gets the length it had and the input it began with (the
// devices are not read), the game clock starts where the ride's did, and the level is placed as
// it was. Along the way it compares the bike's poses with the recorded ones, and at the end the
// hash of the final poses: the replay reproduced, or it says where it first went another way.
//
// A replay recorded under another simulation revision or on a changed level is played all the
// same (it can still be watched), but it is no proof of anything and says so.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/EngineModule.h"
#include "timetrial/Replay.h"
#include "timetrial/RidePoses.h"

namespace fl {
class Runtime;
}

struct ReplayPlayerOptions {
  bool quitAtEnd = true;     // ask the runtime to quit once the ride is played
  double lingerSeconds = 0;  // game seconds shown after the end before quitting
};

class ReplayPlayer final : public fl::EngineModule {
 public:
  enum class Verdict { Playing, Reproduced, Diverged, NotAProof };

  // The game must be set up for the replay's scene and level (the level placed by the level
  // placer in the first frame) before the first frame runs.
  ReplayPlayer(fl::Runtime& rt, Replay replay, ReplayPlayerOptions options);
  ~ReplayPlayer() override;

  void EndFrame(fl::Runtime& rt) override;
  void PhysicsStep(fl::Runtime& rt, float dt) override;

  const Replay& Played() const { return replay_; }
  Verdict Result() const { return verdict_; }
  bool Done() const { return verdict_ != Verdict::Playing; }
  // Why the replay is no proof (another simulation revision, a changed level); empty when it can be.
  const std::string& NotAProofBecause() const { return notAProof_; }
  // "replay: level 5 reproduced (41.24 s, 2 faults, 2436 frames)" or where it diverged.
  std::string ReportLine() const;
  std::function<void(const ReplayPlayer&)> onDone;

 private:
  void Finish(Verdict verdict);

  fl::Runtime& rt_;
  Replay replay_;
  ReplayPlayerOptions options_;
  std::size_t frame_ = 0;  // the frame being played
  Verdict verdict_ = Verdict::Playing;
  std::string notAProof_;
  RidePoses bike_;
  std::vector<PartPose> poses_;
  std::uint64_t lastPoseHash_ = 0;
  long long rideSteps_ = 0;
  bool finishSeen_ = false;
  std::size_t sample_ = 0;  // the next recorded pose sample to compare with
  std::optional<std::size_t> divergedFrame_;
  std::optional<double> divergedAt_;  // seconds of the ride
  std::string divergedHow_;
  double quitAt_ = -1;
  int attempts_ = 0;
  fl::Ref<fl::SceneObject> level_;
};

ReplayPlayer& AddReplayPlayer(fl::Runtime& rt, Replay replay, ReplayPlayerOptions options);

// The replay's level hash against this game's data, and its simulation revision against this
// game's: empty when it can prove a ride here, else why not.
std::string WhyNotAProof(const Replay& replay, const std::filesystem::path& gameDataDir);
