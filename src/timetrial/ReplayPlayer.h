#pragma once
// Plays a recorded ride back: each frame gets the length it had and the input it began with (the
// devices are not read), the game clock's part-step starts where the ride's did, and the level is
// placed as it was. Along the way it compares the bike's poses with the recorded ones, and at the
// end the hash of the final poses: the replay reproduced, or it says where it first went another
// way.
//
// It plays a file given on the command line (the scene and the level set up from the replay, the
// game clock put where the ride's was), or a proof ride watched from the level select, in the
// running game: then it places the level itself at the start of the next frame, and Escape (read
// from the keyboard all the same) stops the watching.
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
  // In the running game: the level is placed by the player in the first frame, the game clock
  // keeps its time, and Escape stops the playback.
  bool inGame = false;
};

class ReplayPlayer final : public fl::EngineModule {
 public:
  enum class Verdict { Idle, Playing, Reproduced, Diverged, NotAProof, Stopped };

  explicit ReplayPlayer(fl::Runtime& rt);
  ~ReplayPlayer() override;

  // Plays the replay from the next frame on (the current one, if no frame has run yet).
  void Play(Replay replay, ReplayPlayerOptions options);

  void BeginFrame(fl::Runtime& rt) override;
  void PhysicsStep(fl::Runtime& rt, float dt) override;
  void EndFrame(fl::Runtime& rt) override;

  const Replay& Played() const { return replay_; }
  Verdict Result() const { return verdict_; }
  bool Playing() const { return verdict_ == Verdict::Playing; }
  // Why the replay is no proof (another simulation revision, a changed level); empty when it can be.
  const std::string& NotAProofBecause() const { return notAProof_; }
  // "replay: level 5 reproduced (41.24 s, finished, 2 faults, 2436 frames)" or where it diverged.
  std::string ReportLine() const;
  std::function<void(const ReplayPlayer&)> onDone;

 private:
  void Arm();
  void Finish(Verdict verdict);
  void Release();

  fl::Runtime& rt_;
  Replay replay_;
  ReplayPlayerOptions options_;
  std::optional<Replay> pending_;  // to be played from the next frame
  bool placeLevel_ = false;        // the level is placed at the start of the next frame
  std::size_t frame_ = 0;          // the frame being played
  Verdict verdict_ = Verdict::Idle;
  std::string notAProof_;
  RidePoses bike_;
  std::vector<PartPose> poses_;
  std::uint64_t lastPoseHash_ = 0;
  long long sampledSteps_ = -1;
  std::size_t sample_ = 0;  // the recorded pose sample compared last
  std::optional<std::size_t> divergedFrame_;
  std::optional<double> divergedAt_;  // seconds into the last attempt
  std::string divergedHow_;
  double quitAt_ = -1;
  int attempts_ = 0;
  fl::Ref<fl::SceneObject> level_;
};

ReplayPlayer& AddReplayPlayer(fl::Runtime& rt);

// The replay's level hash against this game's data, and its simulation revision against this
// game's: empty when it can prove a ride here, else why not.
std::string WhyNotAProof(const Replay& replay, const std::filesystem::path& gameDataDir);
