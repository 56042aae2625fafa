/*
 * Feeds a recorded ride into the runtime and judges whether it came out the same. Play parks the
 * replay, and Arm resets the state, sets the clock and installs two hooks, for the frame length
 * and the input. The hooks, the pose comparison in PhysicsStep and the step count in EndFrame all
 * go by frame_, which moves on only near the end of EndFrame. Finish settles the verdict; Release
 * takes the hooks out, at once for a replay outside the running game, later for one watched in it.
 */
#include "timetrial/ReplayPlayer.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "timetrial/RideClock.h"
#include "timetrial/RideHashes.h"
#include "timetrial/RideRecorder.h"
#include "timetrial/SimulationRevision.h"

namespace {

constexpr double kPositionTolerance = 1.5 / 128;  // metres: beyond a step and a half of the recording
constexpr double kRotationTolerance = 1.5 / 256;  // radians

std::string Seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f s", s);
  return buf;
}

}  // namespace

ReplayPlayer& AddReplayPlayer(fl::Runtime& rt) { return *rt.AddModule(std::make_unique<ReplayPlayer>(rt)); }

std::string WhyNotAProof(const Replay& replay, const std::filesystem::path& gameDataDir) {
  const ReplayHeader& h = replay.header;
  if (h.simulationRevision != kSimulationRevision)
    return "it was recorded by a game that rides differently (simulation revision " +
           std::to_string(h.simulationRevision) + ", this game's is " + std::to_string(kSimulationRevision) +
           ")";
  const std::uint64_t here = LevelHash(gameDataDir, h.level);
  // 0 stands for a missing level, so it is tested before the comparison, which would report a
  // changed level instead.
  if (here == 0) return "this game has no level " + std::to_string(h.level);
  if (here != h.levelHash) return "level " + std::to_string(h.level) + " has changed since it was recorded";
  return {};
}

ReplayPlayer::ReplayPlayer(fl::Runtime& rt) : rt_(rt) {}

// The hooks hold this player's pointer, so they must not outlast it.
ReplayPlayer::~ReplayPlayer() { Release(); }

void ReplayPlayer::Play(Replay replay, ReplayPlayerOptions options) {
  options_ = options;
  pending_ = std::move(replay);
  // Before the first frame it starts at once; in a running frame, with the next one.
  if (rt_.FrameCount() == 0) Arm();
}

// Needs pending_ to be set. Everything left from an earlier replay is cleared here, so one player
// can play several in turn.
void ReplayPlayer::Arm() {
  replay_ = std::move(*pending_);
  pending_.reset();
  frame_ = 0;
  verdict_ = Verdict::Playing;
  sampledSteps_ = -1;
  sample_ = 0;
  attempts_ = 0;
  divergedFrame_.reset();
  divergedAt_.reset();
  divergedHow_.clear();
  lastPoseHash_ = 0;
  quitAt_ = -1;
  level_.Reset();
  bike_ = {};
  notAProof_ = WhyNotAProof(replay_, rt_.Options().gameDataDir);
  const ReplayHeader& h = replay_.header;
  // In the running game the clock keeps its time; the part of a step not yet run is the ride's.
  rt_.RestoreClock(options_.inGame ? rt_.Time() : h.startTime, h.startAccumulator);
  placeLevel_ = options_.inGame;
  fl::Input& in = rt_.GetInput();
  in.SetBindings(h.bindings);
  if (!options_.inGame) in.SetTouchSupported(h.touch);
  in.HoldWithoutPress(h.keysHeld, h.buttonsHeld);
  // Looks frame_ up at each call, so one hook serves the whole ride. It gives no length once the
  // frames have run out or the verdict is in.
  rt_.SetFrameLength([this]() -> std::optional<double> {
    if (!Playing() || frame_ >= replay_.frames.size()) return std::nullopt;
    return replay_.frames[frame_].delta;
  });
  in.SetFrameFeed([this, &in](std::vector<fl::InputEvent>& events) {
    // Also false after the ride is over, when the feed stays in place in the running game.
    const bool recorded = Playing() && frame_ < replay_.frames.size();
    if (options_.inGame) {
      // Escape from the keyboard stops the watching and goes through to the game, and so do the
      // pointer's presses (the head-up display's buttons, the win screen's); the ride's keys are
      // the recording's, and once it has played nobody rides the bike until the level is left.
      std::vector<fl::InputEvent> live;
      for (const fl::InputEvent& e : events) {
        if (e.kind == fl::InputEvent::Key && e.down && e.code == static_cast<int>(fl::KeyCode::Escape)) {
          // Finish keeps the hooks in the running game, so Release is called as well. The events
          // are left as they came, Escape among them.
          if (Playing()) Finish(Verdict::Stopped);
          Release();
          return;
        }
        if (e.kind != fl::InputEvent::Key && e.kind != fl::InputEvent::Joy) live.push_back(e);
      }
      if (!recorded) {
        events = std::move(live);
        return;
      }
      events = replay_.frames[frame_].events;
      // The recorded events come first, then this frame's live pointer events.
      events.insert(events.end(), live.begin(), live.end());
    } else {
      if (!recorded) return;
      events = replay_.frames[frame_].events;
    }
    const ReplayFrame& f = replay_.frames[frame_];
    in.SetJoystickAxes(f.stick.x, f.stick.y);
    in.SetScaledAcceleration(f.tilt);
  });
  // EndFrame reads frames[frame_] while playing, so a replay without frames has to end here. It
  // does so after the hooks are set, so that the Release in Finish can take them out.
  if (replay_.frames.empty()) Finish(notAProof_.empty() ? Verdict::Reproduced : Verdict::NotAProof);
}

// Leaves the verdict alone and may run more than once for a ride, for example on Escape and again
// in the destructor.
void ReplayPlayer::Release() {
  rt_.SetFrameLength(nullptr);
  rt_.GetInput().SetFrameFeed(nullptr);
}

void ReplayPlayer::BeginFrame(fl::Runtime& rt) {
  if (!placeLevel_ || !Playing()) return;
  // Cleared first, so the level is placed once per replay.
  placeLevel_ = false;
  // As the level select places a level: through the menu manager (called by name, it lives above
  // the ride), or on its own in a scene without one.
  const int level = replay_.header.level;
  for (fl::Behaviour* b : rt.FindObjectsOfType<fl::Behaviour>())
    if (b->Class().name == "MenuManager" && rt.CallByName(*b, "LoadLevel", level)) return;
  if (fl::SceneObject* old = rt.FindWithTag("Level")) {
    old->SetActive(false);
    rt.Destroy(old);
  }
  rt.Instantiate("Level" + std::to_string(level), {}, fl::Quaternion::Identity());
}

void ReplayPlayer::PhysicsStep(fl::Runtime& rt, float) {
  if (!Playing() || !level_) return;
  const RideClock* clock = RideClock::Of(rt);
  const std::optional<std::size_t> k = PoseSampleAt(clock);
  // The clock's steps stand still before the start and after the finish; without this check the
  // same sample would be compared again.
  if (!k || clock->Steps() == sampledSteps_) return;
  sampledSteps_ = clock->Steps();
  // Samples are numbered within an attempt, so comparing an earlier attempt would set its poses
  // against the last one's. After the first divergence nothing more is compared, which keeps the
  // report on where it began.
  sample_ = *k;
  // Only the last attempt's poses were kept.
  if (attempts_ != replay_.header.attempts || divergedFrame_) return;
  const PoseTrack& track = replay_.poses;
  if (sample_ >= track.samples.size() || !bike_.Find(rt) || !bike_.Read(poses_)) return;
  const auto& recorded = track.samples[sample_];
  if (recorded.size() == poses_.size()) {
    for (std::size_t p = 0; p < poses_.size(); ++p) {
      const fl::Vector3 d = poses_[p].position - recorded[p].position;
      const double turn = std::fabs(TurnAboutZ(recorded[p].rotation, poses_[p].rotation));
      // The largest offset along one axis counts, not the distance: 0.01 m off in both x and y
      // passes the limit of about 0.0117 m, though the distance is 0.014 m.
      const double off = std::max({std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)});
      if (off > kPositionTolerance || turn > kRotationTolerance) {
        divergedFrame_ = frame_;
        // At 25 samples a second, sample 50 lies 2 s into the attempt.
        divergedAt_ = static_cast<double>(sample_) / PoseTrack::kRate;
        char buf[160];
        std::snprintf(buf, sizeof buf, "%s off by %.3f m", track.parts[p].c_str(),
                      std::sqrt(d.SqrMagnitude()));
        // When both are beyond their limits, the position is the one reported.
        divergedHow_ = off > kPositionTolerance ? buf : track.parts[p] + " turned another way";
        break;
      }
    }
  }
}

void ReplayPlayer::EndFrame(fl::Runtime& rt) {
  if (pending_) {
    // The frame now ending isn't part of the replay, so it returns before frame_ could move; the
    // next frame plays frame 0.
    Arm();
    return;
  }
  // A watched proof ride is over when its level goes (the level select, the next level).
  if (options_.inGame && !Playing() && verdict_ != Verdict::Idle && rt.GetInput().Fed() &&
      (!level_ || level_->IsBeingDestroyed()))
    Release();
  if (!Playing()) {
    // The small allowance keeps rounding in the summed clock from costing an extra frame. A
    // negative quitAt_ means no quit was asked for.
    if (quitAt_ >= 0 && rt.Time() + 1e-9 >= quitAt_) rt.Quit();
    return;
  }
  bool placed = false;
  if (!level_ || level_->IsBeingDestroyed()) {
    level_.Reset();
    if (fl::SceneObject* l = rt.FindWithTag("Level"); l && RideRecorder::LevelNumberOf(*l) > 0) {
      level_ = l;
      placed = true;
    }
  }
  // Each new level object found counts as a start or restart, to be matched with the header's
  // attempts in PhysicsStep.
  if (placed) ++attempts_;
  // When the bike can't be read, the hash of the last frame where it could stays.
  if (level_ && bike_.Find(rt) && bike_.Read(poses_)) lastPoseHash_ = PoseHash(poses_);
  const ReplayFrame& f = replay_.frames[frame_];
  // A different number of steps means the ride has already parted from the recording, even if the
  // poses still agree. divergedAt_ stays empty here, so the report names the frame without a time.
  if (!divergedFrame_ && rt.StepsThisFrame() != f.steps) {
    divergedFrame_ = frame_;
    divergedHow_ = "the frame ran " + std::to_string(rt.StepsThisFrame()) + " physics steps instead of " +
                   std::to_string(f.steps);
  }
  ++frame_;
  if (frame_ < replay_.frames.size()) return;
  // This comes before the pose check: even a ride that ends in the same poses proves nothing under
  // another revision or on a changed level.
  if (!notAProof_.empty())
    Finish(Verdict::NotAProof);
  else
    Finish(lastPoseHash_ == replay_.header.finalPoseHash && !divergedFrame_ ? Verdict::Reproduced
                                                                            : Verdict::Diverged);
}

void ReplayPlayer::Finish(Verdict verdict) {
  // Set before the report line and onDone, which both read it.
  verdict_ = verdict;
  // The devices are the player's again; in the running game once the watched level is left.
  if (!options_.inGame) Release();
  if (options_.quitAtEnd) quitAt_ = rt_.Time() + options_.lingerSeconds;
  if (options_.inGame) rt_.Log().Info(ReportLine());
  if (onDone) onDone(*this);
}

std::string ReplayPlayer::ReportLine() const {
  const ReplayHeader& h = replay_.header;
  std::string line = "replay: level " + std::to_string(h.level) + " ";
  // These are the recorded ride's figures from the header, not measured in the playback: a rideMs
  // of 41240 reads "41.24 s".
  const std::string ride = Seconds(static_cast<double>(h.rideMs) / 1000) +
                           (h.finished ? ", finished" : ", not finished") + ", " + std::to_string(h.faults) +
                           " faults, " + std::to_string(replay_.frames.size()) + " frames";
  switch (verdict_) {
    case Verdict::Idle:
      return "replay: nothing played";
    case Verdict::Playing:
      return line + "still playing";
    case Verdict::Stopped:
      return line + "stopped after " + std::to_string(frame_) + " of " +
             std::to_string(replay_.frames.size()) + " frames";
    case Verdict::Reproduced:
      return line + "reproduced (" + ride + ")";
    case Verdict::NotAProof:
      return line + "played, but proves nothing: " + notAProof_ + " (" + ride + ")";
    case Verdict::Diverged:
      break;
  }
  line += "did not reproduce (" + ride + "): ";
  if (divergedFrame_) {
    line += "first diverged in frame " + std::to_string(*divergedFrame_);
    if (divergedAt_) line += ", " + Seconds(*divergedAt_) + " into the last attempt";
    line += ": " + divergedHow_;
  } else {
    // No frame was marked, so only the hash at the end gave it away.
    line += "the final poses differ";
  }
  return line;
}
