#include "timetrial/RideRecorder.h"

#include <cctype>
#include <chrono>

#include "platform/core/BuildThreads.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "timetrial/RideClock.h"
#include "timetrial/RideHashes.h"
#include "timetrial/SimulationRevision.h"

RideRecorder& AddRideRecorder(fl::Runtime& rt, RideRecorderOptions options) {
  return *rt.AddModule(std::make_unique<RideRecorder>(rt, std::move(options)));
}

RideRecorder::RideRecorder(fl::Runtime& rt, RideRecorderOptions options)
    : rt_(rt), options_(std::move(options)), endTime_(rt.Time()), endAccumulator_(rt.StepAccumulator()) {
  if (RideClock* clock = RideClock::Of(rt)) {
    // A new attempt of the level (a restart) rides from the start again: so do the poses.
    clock->AddAttemptListener([this](int) {
      if (!recording_) return;
      replay_.poses.samples.clear();
      replay_.poses.checkpointMs.clear();
      replay_.poses.finishMs.reset();
    });
    clock->AddCheckpointListener([this](int, long long ms) {
      if (recording_) replay_.poses.checkpointMs.push_back(ms);
    });
  }
}

RideRecorder::~RideRecorder() {
  if (recording_) {
    Keep(false);
    Write(std::move(replay_));
  }
  ReportWrites(true);
}

std::filesystem::path RideRecorder::LastRidePath(const std::filesystem::path& dir, int level) {
  return dir / ("level" + std::to_string(level) + "-last.flr");
}

std::filesystem::path RideRecorder::BestRidePath(const std::filesystem::path& dir, int level) {
  return dir / ("level" + std::to_string(level) + "-best.flr");
}

int RideRecorder::LevelNumberOf(const fl::SceneObject& level) {
  const std::string& name = level.Name();
  if (name.rfind("Level", 0) != 0) return 0;
  std::size_t i = 5;
  int n = 0;
  while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])) && n < 1000)
    n = n * 10 + (name[i++] - '0');
  if (i == 5 || n < 1 || n > 999) return 0;
  const std::string rest = name.substr(i);
  return rest.empty() || rest == "(Clone)" ? n : 0;
}

void RideRecorder::BeginFrame(fl::Runtime& rt) {
  fl::Input& in = rt.GetInput();
  if (!in.Fed()) in.SetScaledAcceleration(QuantisedTilt(in.Acceleration()));
}

void RideRecorder::PhysicsStep(fl::Runtime& rt, float) {
  if (!recording_ || !level_) return;
  const RideClock* clock = RideClock::Of(rt);
  if (const std::optional<std::size_t> k = PoseSampleAt(clock); k && clock->Steps() != sampledSteps_) {
    sampledSteps_ = clock->Steps();
    SamplePoses(*k);
  }
}

std::optional<std::size_t> PoseSampleAt(const RideClock* clock) {
  if (!clock || clock->Steps() % 2 == 0) return std::nullopt;
  return static_cast<std::size_t>((clock->Steps() - 1) / 2);
}

void RideRecorder::SamplePoses(std::size_t index) {
  if (!bike_.Find(rt_) || !bike_.Read(poses_)) return;
  PoseTrack& track = replay_.poses;
  if (track.parts.empty()) track.parts = bike_.Parts();
  if (poses_.size() != track.parts.size() || index < track.samples.size()) return;
  // The first steps of a ride run in the frame its level is placed in, before the recording
  // knows of it: they take the first pose read.
  track.samples.resize(index, poses_);
  track.samples.push_back(poses_);
}

void RideRecorder::EndFrame(fl::Runtime& rt) {
  ReportWrites(false);
  fl::Input& in = rt.GetInput();
  bool placed = false;
  if (!level_ || level_->IsBeingDestroyed()) {
    level_.Reset();
    if (fl::SceneObject* l = rt.FindWithTag("Level"); l && LevelNumberOf(*l) > 0) {
      level_ = l;
      placed = true;
    }
  }

  if (in.Fed()) {
    // A replay being watched is nobody's ride: the ride under way ended with the frame before.
    if (recording_) End(rt, false);
  } else if (recording_) {
    replay_.frames.push_back(
        {rt.FrameDelta(), rt.StepsThisFrame(), in.AppliedEvents(), in.StickAxes(), in.Acceleration()});
    if (placed && LevelNumberOf(*level_) == levelNumber_) {
      // The same level again: a restart, one of the ride's inputs.
      goneSince_.reset();
      ++replay_.header.attempts;
    } else if (placed) {
      // Another level: the ride ended with the frame before this one (or when its level went), and
      // the new one starts with this frame.
      const ReplayFrame now = replay_.frames.back();
      replay_.frames.resize(goneSince_.value_or(replay_.frames.size() - 1));
      End(rt, false);
      Begin(rt, LevelNumberOf(*level_));
      replay_.frames.push_back(now);
    } else if (!level_ && !goneSince_) {
      goneSince_ = replay_.frames.size() - 1;
    } else if (!level_ && replay_.frames.size() - *goneSince_ > 120) {
      // Left for the menus: the ride ended when the level went.
      replay_.frames.resize(*goneSince_);
      End(rt, false);
    }
  } else if (placed) {
    Begin(rt, LevelNumberOf(*level_));
    replay_.frames.push_back(
        {rt.FrameDelta(), rt.StepsThisFrame(), in.AppliedEvents(), in.StickAxes(), in.Acceleration()});
  }

  if (recording_ && level_) {
    if (bike_.Find(rt) && bike_.Read(poses_)) lastPoseHash_ = PoseHash(poses_);
    const RideClock* clock = RideClock::Of(rt);
    clockMs_ = clock ? clock->Millis() : 0;
    clockFaults_ = clock ? clock->Faults() : 0;
    if (clock && clock->Finished()) {
      replay_.poses.finishMs = clock->Millis();
      End(rt, true);
    }
  }

  endTime_ = rt.Time();
  endAccumulator_ = rt.StepAccumulator();
  keysHeld_.clear();
  for (int k = 1; k < static_cast<int>(fl::KeyCode::Count); ++k)
    if (in.GetKey(static_cast<fl::KeyCode>(k))) keysHeld_.push_back(static_cast<fl::KeyCode>(k));
  buttonsHeld_.clear();
  for (int b = 0; b < fl::Input::kJoystickButtons; ++b)
    if (in.GetJoystickButton(b)) buttonsHeld_.push_back(b);
}

void RideRecorder::Begin(fl::Runtime& rt, int level) {
  replay_ = {};
  ReplayHeader& h = replay_.header;
  h.gameVersion = FLIPLINE_VERSION;
  h.simulationRevision = kSimulationRevision;
  h.scene = rt.ActiveSceneName();
  h.level = level;
  // The level's hash is worked out when the ride is written (reading the level's data takes a
  // frame's worth of time); the game's data does not change while it runs.
  h.screenWidth = fl::Screen::Width(rt);
  h.screenHeight = fl::Screen::Height(rt);
  const fl::Input& in = rt.GetInput();
  h.touch = in.TouchSupported();
  h.bindings = in.GetBindings();
  h.keysHeld = keysHeld_;
  h.buttonsHeld = buttonsHeld_;
  h.startTime = endTime_;
  h.startAccumulator = endAccumulator_;
  levelNumber_ = level;
  recording_ = true;
  goneSince_.reset();
}

void RideRecorder::End(fl::Runtime&, bool finished) {
  Keep(finished);
  recording_ = false;
  goneSince_.reset();
  if (onRideEnd) onRideEnd(replay_);
  Write(std::move(replay_));
  replay_ = {};
}

void RideRecorder::Keep(bool finished) {
  ReplayHeader& h = replay_.header;
  h.finished = finished;
  // As of the last frame: at the game's end the clock may be gone already.
  h.rideMs = clockMs_;
  h.faults = clockFaults_;
  h.finalPoseHash = lastPoseHash_;
}

std::filesystem::path RideRecorder::GameData() const {
  return options_.gameDataDir.empty() ? rt_.Options().gameDataDir : options_.gameDataDir;
}

void RideRecorder::Write(Replay ride) {
  // Reading the level's data for its hash, packing the ride and writing it out take milliseconds:
  // not in a frame (a finish would hitch) but on a thread of their own, one ride after the other
  // so that the best is judged against the last one written. What went wrong is told at the next
  // frame.
  // Without threads (the web build) it is written here and now.
  std::future<std::string> before = std::move(writing_);
  auto write = [ride = std::move(ride), data = GameData(), dir = options_.replaysDir, to = options_.recordTo,
                before = std::move(before)]() mutable {
    std::string errors = before.valid() ? before.get() : std::string();
    ride.header.levelHash = LevelHash(data, ride.header.level);
    auto save = [&](const std::filesystem::path& path) {
      std::string error;
      if (!ride.Save(path, error)) errors += error + "\n";
    };
    if (!to.empty()) save(to);
    if (dir.empty() || ride.frames.empty()) return errors;
    save(LastRidePath(dir, ride.header.level));
    if (!ride.header.finished) return errors;
    const std::filesystem::path best = BestRidePath(dir, ride.header.level);
    Replay old;
    std::string ignored;
    if (!Replay::Load(best, old, ignored) || !old.header.finished || ride.header.rideMs < old.header.rideMs)
      save(best);
    return errors;
  };
  if (fl::kBuildHasThreads) {
    writing_ = std::async(std::launch::async, std::move(write));
  } else {
    std::promise<std::string> written;
    written.set_value(write());
    writing_ = written.get_future();
  }
}

void RideRecorder::ReportWrites(bool wait) {
  if (!writing_.valid()) return;
  if (!wait && writing_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  const std::string errors = writing_.get();
  for (std::size_t start = 0, end; (end = errors.find('\n', start)) != std::string::npos; start = end + 1)
    rt_.Log().Warning(errors.substr(start, end - start));
}
