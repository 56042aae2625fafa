#pragma once
// The ghost race: a see-through bike and rider ("GhostBike" template) that ride a recorded
// ride of the level alongside the player, and the gap to it at each checkpoint and at the
// finish. The ghost is drawn only: it has no body, collider or joint, so the ride goes exactly
// as it would without it.
//
// Where the track comes from (the best ride of the level, the proof ride) and the ride clock
// are given from outside: the track source is asked at every attempt of a level, and a level
// it has nothing for (a first attempt) has no ghost. The ride clock's attempts, checkpoints and
// finish are passed in through OnAttempt, OnCheckpoint and OnFinish.

#include <functional>
#include <optional>
#include <vector>

#include "platform/core/EngineModule.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "timetrial/GhostGap.h"
#include "timetrial/PoseTrack.h"

namespace fl {
class Runtime;
class Transform;
}  // namespace fl
class ShockLink;

class GhostRace final : public fl::EngineModule {
 public:
  using TrackSource = std::function<std::optional<PoseTrack>(int level)>;
  static constexpr const char* kTemplate = "GhostBike";
  // The head-up display's pop-up text (a ScreenText with a PopupText) the gap is shown on.
  static constexpr const char* kGapText = "ghost gap";

  explicit GhostRace(fl::Runtime& rt);

  void SetTrackSource(TrackSource source) { source_ = std::move(source); }
  // Milliseconds of the ride clock now (physics steps of the ride times their length).
  void SetClock(std::function<long long()> clockMs) { clockMs_ = std::move(clockMs); }
  // The player's setting: off takes the ghost away at once, on brings it from the next attempt.
  void SetShown(bool on);
  bool Shown() const { return shown_; }

  // A new attempt at a level (its first start, a restart): the ghost starts over from the
  // track's beginning, if the source has one.
  void OnAttempt(int level);
  // The rider passed checkpoint `index` (0 for the first) at `ms` of the ride clock.
  void OnCheckpoint(int index, long long ms);
  // The rider finished at `ms`: the gap at the finish, and the ghost goes.
  void OnFinish(long long ms);
  // The level was left without a scene load (a menu over it): the ghost goes.
  void OnLevelLeft() { Stop(); }

  // Racing: a ghost is in the level and follows its track.
  bool Racing() const { return racing_ && ghost_.Get() != nullptr; }
  fl::SceneObject* Ghost() const { return ghost_.Get(); }
  const PoseTrack* Track() const { return racing_ ? &track_ : nullptr; }
  // The gap last shown, if any in this attempt.
  std::optional<GhostGap> LastGap() const { return lastGap_; }
  // The ride time (seconds) the ghost was last drawn at.
  double DrawnAt() const { return drawnAt_; }

  // Where the ghost stands this frame: placed at the ride time the bike is drawn at (between
  // its last two physics steps), so the two move alike.
  void BeforeRender(fl::Runtime& rt) override;
  // A level that went (a scene load) takes its ghost with it.
  void EndFrame(fl::Runtime& rt) override;

 private:
  void Stop();
  bool Spawn();
  void Place(double seconds);
  void ShowGap(long long ms);

  fl::Runtime& rt_;
  TrackSource source_;
  std::function<long long()> clockMs_;
  bool shown_ = true;
  bool racing_ = false;
  int scene_ = -1;
  PoseTrack track_;
  fl::Ref<fl::SceneObject> ghost_;
  // The ghost's part transforms by the track's part index (null for a part it lacks).
  std::vector<fl::Ref<fl::Transform>> parts_;
  std::vector<fl::Ref<ShockLink>> links_;
  std::vector<PartPose> pose_;
  std::optional<GhostGap> lastGap_;
  double drawnAt_ = 0;
  bool stateAdded_ = false;
};

// Adds the module (once) and returns it.
GhostRace& AddGhostRace(fl::Runtime& rt);
