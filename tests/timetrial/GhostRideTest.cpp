// A ghost must not change the ride: the game rides level 5 with the autopilot twice, each in a
// process of its own forked from the test (a ride leaves class-wide state behind it), the first time
// recording the bike's bodies into a track (25 times a second of a ride clock that counts physics steps), the
// second time racing a ghost on that track. The two dumps must be the same but for the ghost's own objects
// and state, and the ghost, riding the very same ride, must be drawn over the bike all along.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "game/GameSetup.h"
#include "platform/core/Application.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/EngineModule.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/EngineTestRuntime.h"
#include "timetrial/GhostRace.h"

namespace fltest {
namespace {

constexpr int kLevel = 5;
const char* const kParts[] = {"Chassis", "FrontWheel", "RearWheel", "FrontFork", "RearFork",
                              "Torso",   "LeftArm",    "RightArm",  "LeftLeg",   "RightLeg"};

// What a run records and sees; it outlives the run's runtime.
struct Tape {
  PoseTrack* record = nullptr;      // first run: filled from the bike's bodies
  const PoseTrack* race = nullptr;  // second run: the track the ghost rides
  double worstDrawnGap = 0;         // metres between the ghost's chassis and the bike's as drawn
  double totalDrawnGap = 0;         // summed over the frames watched
  int watchedFrames = 0;
};

// The ride clock of these runs (physics steps since the bike is in the level, 20 ms each), the
// recording of the first run and the watching of the second.
class RideTape final : public fl::EngineModule {
 public:
  RideTape(Tape& tape, GhostRace* ghost) : tape_(tape), ghost_(ghost) {}

  void BeginFrame(fl::Runtime& rt) override {
    if (bike_) return;
    fl::SceneObject* bike = rt.Find("Motorcycle");
    if (!bike) return;
    bike_ = &bike->GetTransform();
    physics_ = rt.Module<fl::PhysicsWorld>();
    start_ = physics_->StepCount();
    if (tape_.record) {
      for (const char* p : kParts) tape_.record->parts.push_back(p);
      Record();
    }
    if (ghost_) {
      ghost_->SetClock([this] { return Millis(); });
      ghost_->OnAttempt(kLevel);
    }
  }
  void PhysicsStep(fl::Runtime&, float) override {
    if (bike_ && tape_.record && (physics_->StepCount() - start_) % 2 == 0) Record();
  }
  // After the ghost is placed: where the two are drawn this frame.
  void BeforeRender(fl::Runtime&) override {
    if (!bike_ || !ghost_ || !ghost_->Racing() || Millis() < 100) return;
    const fl::Vector3 bike = bike_->Find("Chassis")->DrawnPosition();
    const fl::Vector3 ghost = ghost_->Ghost()->GetTransform().Find("Chassis")->DrawnPosition();
    tape_.worstDrawnGap =
        std::max(tape_.worstDrawnGap, static_cast<double>(fl::Vector3::Distance(bike, ghost)));
    tape_.totalDrawnGap += fl::Vector3::Distance(bike, ghost);
    ++tape_.watchedFrames;
  }

 private:
  long long Millis() const { return (physics_->StepCount() - start_) * 20; }
  void Record() {
    std::vector<PartPose> sample;
    for (const char* p : kParts) {
      const fl::Transform* t = bike_->Find(p);
      sample.push_back({t->Position(), t->Rotation()});
    }
    tape_.record->samples.push_back(sample);
  }
  Tape& tape_;
  GhostRace* ghost_;
  fl::Transform* bike_ = nullptr;
  fl::PhysicsWorld* physics_ = nullptr;
  long long start_ = 0;
};

// A ride in this process; its exit code.
int RideHere(Tape& tape, const std::filesystem::path& dir) {
  fl::AppOptions options;
  options.headless = true;
  options.gameDataDir = FLIPLINE_SOURCE_DATA_DIR;
  options.playerDir = dir / "player";
  options.scene = "LevelRunner";
  options.seconds = 150;
  options.dumpFile = (dir / "dump.json").string();
  options.logLevel = fl::LogLevel::Off;
  GameOptions game;
  game.headless = true;
  game.display = false;
  game.audio = false;
  game.ads = "nofill";
  game.level = kLevel;
  game.autopilot = true;
  game.reportOnStderr = true;
  fl::Application app(options);
  const int code = app.Run([&](fl::Runtime& rt, fl::InputTimeline& timeline, const fl::AppOptions&) {
    InstallGame(rt, &timeline, game);
    GhostRace* ghost = nullptr;
    if (tape.race) {
      ghost = &AddGhostRace(rt);
      const PoseTrack track = *tape.race;
      ghost->SetTrackSource([track](int level) -> std::optional<PoseTrack> {
        if (level != kLevel) return std::nullopt;
        return track;
      });
    }
    rt.AddModule(std::make_unique<RideTape>(tape, ghost));
  });
  return code;
}

fl::Json TrackToJson(const PoseTrack& t) {
  fl::Json samples = fl::Json::array();
  for (const auto& sample : t.samples) {
    fl::Json poses = fl::Json::array();
    for (const PartPose& p : sample)
      poses.push_back(
          {p.position.x, p.position.y, p.position.z, p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w});
    samples.push_back(poses);
  }
  return {{"parts", t.parts}, {"samples", samples}};
}

PoseTrack TrackFromJson(const fl::Json& j) {
  PoseTrack t;
  t.parts = j["parts"].get<std::vector<std::string>>();
  for (const auto& poses : j["samples"]) {
    std::vector<PartPose> sample;
    for (const auto& p : poses) {
      PartPose pose;
      pose.position = {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
      pose.rotation.x = p[3].get<float>();
      pose.rotation.y = p[4].get<float>();
      pose.rotation.z = p[5].get<float>();
      pose.rotation.w = p[6].get<float>();
      sample.push_back(pose);
    }
    t.samples.push_back(sample);
  }
  return t;
}

// A ride in a forked process: its dump, and what the tape saw (the recorded track comes back
// through a file, floats written exactly).
fl::Json Ride(Tape& tape, const std::string& tag) {
  const auto dir = MakeTempDir("ghostride-" + tag);
  const pid_t child = ::fork();
  if (child == 0) {
    const int code = RideHere(tape, dir);
    std::ofstream out(dir / "tape.json");
    out << fl::Json{{"worstDrawnGap", tape.worstDrawnGap},
                    {"watchedFrames", tape.watchedFrames},
                    {"totalDrawnGap", tape.totalDrawnGap},
                    {"track", tape.record ? TrackToJson(*tape.record) : fl::Json()}}
               .dump();
    out.close();
    ::_exit(code == 0 && out ? 0 : 1);
  }
  int status = -1;
  EXPECT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the ride's process failed";
  std::ifstream in(dir / "dump.json");
  fl::Json dump = fl::Json::parse(in, nullptr, false);
  std::ifstream tapeIn(dir / "tape.json");
  const fl::Json seen = fl::Json::parse(tapeIn, nullptr, false);
  if (seen.is_object()) {
    tape.worstDrawnGap = seen["worstDrawnGap"].get<double>();
    tape.watchedFrames = seen["watchedFrames"].get<int>();
    tape.totalDrawnGap = seen["totalDrawnGap"].get<double>();
    if (tape.record && seen["track"].is_object()) *tape.record = TrackFromJson(seen["track"]);
  }
  std::filesystem::remove_all(dir);
  return dump;
}

// The dump without what the ghost brings: its objects and its state entry.
fl::Json WithoutTheGhost(fl::Json dump, int& ghostObjects) {
  ghostObjects = 0;
  fl::Json kept = fl::Json::array();
  for (const auto& o : dump["objects"]) {
    if (o["path"].get<std::string>().rfind("GhostBike(Clone)", 0) == 0)
      ++ghostObjects;
    else
      kept.push_back(o);
  }
  dump["objects"] = kept;
  dump["state"].erase("Ghost");
  return dump;
}

TEST(GhostRideTest, ARideWithAGhostIsTheRideWithout) {
  PoseTrack track;
  Tape first;
  first.record = &track;
  const fl::Json without = Ride(first, "record");
  ASSERT_TRUE(without.is_object());
  ASSERT_TRUE(without["state"]["Autopilot"]["done"].get<bool>());
  ASSERT_GT(track.samples.size(), 250u) << "ten seconds of riding at the least";

  Tape second;
  second.race = &track;
  const fl::Json with = Ride(second, "race");
  ASSERT_TRUE(with.is_object());

  int ghostObjectsWithout = 0, ghostObjectsWith = 0;
  const fl::Json a = WithoutTheGhost(without, ghostObjectsWithout);
  const fl::Json b = WithoutTheGhost(with, ghostObjectsWith);
  EXPECT_EQ(ghostObjectsWithout, 0);
  EXPECT_GT(ghostObjectsWith, 10) << "the ghost rode the second run";
  EXPECT_FALSE(without["state"].contains("Ghost"));
  EXPECT_TRUE(with["state"].contains("Ghost"));
  EXPECT_EQ(a["state"]["Autopilot"]["report"], b["state"]["Autopilot"]["report"]);
  EXPECT_EQ(a["frames"], b["frames"]);
  EXPECT_TRUE(a == b) << "the dumps differ: " << fl::Json::diff(a, b).dump().substr(0, 2000);

  // The same ride: the ghost is drawn on the bike, frame after frame. A step behind or ahead
  // would put it some 30 cm off at speed; what is left is the recording's 25 Hz between two
  // samples, a few centimetres at the hardest landing.
  ASSERT_GT(second.watchedFrames, 500);
  EXPECT_LT(second.worstDrawnGap, 0.12) << "metres";
  EXPECT_LT(second.totalDrawnGap / second.watchedFrames, 0.01) << "metres on average";
  std::printf("ghost drawn off the bike: worst %.4f m, mean %.5f m over %d frames\n", second.worstDrawnGap,
              second.totalDrawnGap / second.watchedFrames, second.watchedFrames);
}

}  // namespace
}  // namespace fltest
