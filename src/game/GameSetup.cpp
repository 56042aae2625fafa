#include "game/GameSetup.h"

#include <cstdio>

#include "flow/LevelPlacer.h"
#include "flow/MusicDirector.h"
#include "flow/PausePanel.h"
#include "flow/Progress.h"
#include "flow/SettingsService.h"
#include "flow/StoredKeys.h"
#include "game/GameComponents.h"
#include "game/ReplayLaunch.h"
#include "platform/audio/AudioComponents.h"
#include "platform/core/BuildList.h"
#include "platform/core/Runtime.h"
#include "platform/core/Settings.h"
#include "platform/input/Input.h"
#include "platform/input/InputRouter.h"
#include "platform/input/InputTimeline.h"
#include "platform/net/LinkHandler.h"
#include "platform/net/WebModule.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsStepClock.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Display.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/AndroidBridgeModule.h"
#include "platform/store/KeyValueStore.h"
#include "riding/Autopilot.h"
#include "riding/LandingViewCheck.h"
#include "riding/Motorcycle_Controller.h"
#include "timetrial/BestTimes.h"
#include "timetrial/GhostRace.h"
#include "timetrial/ProofRides.h"
#include "timetrial/ReplayPlayer.h"
#include "timetrial/RideClock.h"
#include "timetrial/RideRecorder.h"

namespace {

// Game seconds the camera check goes on watching after the autopilot is done.
constexpr double kCameraCheckAfterRun = 4;

void AddBikeState(fl::Runtime& rt) {
  rt.AddStateProvider("Motorcycle_Controller", [&rt] {
    fl::Json out = fl::Json::object();
    Motorcycle_Controller* bike = rt.FindObjectOfType<Motorcycle_Controller>();
    // Without a bike, or before it has its body, the dump still carries the key "bike", with null
    // as its value.
    if (!bike || !bike->body) {
      out["bike"] = nullptr;
      return out;
    }
    fl::Vector3 p = bike->body->GetTransform().Position();
    out["bike"] = {{"path", bike->Object().Path()},      {"chassisAngle", bike->ChassisAngle()},
                   {"chassisPosition", {p.x, p.y, p.z}}, {"forMobile", bike->forMobile},
                   {"onGround", bike->OnGround()},       {"inAir", bike->InAir()}};
    return out;
  });
}

void WireGhostRace(fl::Runtime& rt) {
  GhostRace* ghost = rt.Module<GhostRace>();
  RideClock* clock = RideClock::Of(rt);
  if (!ghost || !clock) return;
  ghost->SetClock([clock] { return clock->Millis(); });
  clock->AddAttemptListener([ghost](int level) { ghost->OnAttempt(level); });
  clock->AddCheckpointListener([ghost](int index, long long ms) { ghost->OnCheckpoint(index, ms); });
  clock->AddFinishListener([ghost](const RideResult& r) { ghost->OnFinish(r.ms); });
  // The ghost rides the player's best finish of the level, or the proof ride when the player chose
  // to race it; none on a first attempt. A replay being watched has no ghost of its own, but one
  // that no longer reproduces here (another simulation revision, a changed level) is shown beside
  // the ride it gives, as it was ridden.
  ghost->SetTrackSource([&rt](int level) -> std::optional<PoseTrack> {
    if (level <= 0) return std::nullopt;
    if (rt.GetInput().Fed()) {
      const ReplayPlayer* player = rt.Module<ReplayPlayer>();
      if (player && player->Playing() && !player->NotAProofBecause().empty()) return player->Played().poses;
      return std::nullopt;
    }
    ProofRides* proofs = ProofRides::Of(rt);
    if (proofs && proofs->Choice() == LevelChoice::Race)
      if (const Replay* proof = proofs->Proof(level)) return proof->poses;
    Replay best;
    std::string error;
    if (Replay::Load(RideRecorder::BestRidePath(rt.Options().playerDir / "replays", level), best, error) &&
        best.header.level == level && best.header.finished)
      return best.poses;
    return std::nullopt;
  });
}

}  // namespace

bool GameMenusUp(const fl::Runtime& rt) {
  // A paused ride's panel is a menu.
  if (PausePanel::AnyHolding(rt)) return true;
  Motorcycle_Controller* bike = rt.FindObjectOfType<Motorcycle_Controller>();
  if (!bike || !bike->IsActiveAndEnabled()) return true;
  for (const char* screen : {"GUI/GameOverScreen", "GUI/WinScreen"})
    if (fl::SceneObject* s = rt.FindAny(screen); s && s->ActiveInHierarchy()) return true;
  return false;
}

void AddGamePhysics(fl::Runtime& rt) {
  fl::PhysicsWorld& physics = fl::AddPhysicsModule(rt);
  // Each pair of layers the build list names is switched off for collisions right after the world
  // is made, before InstallGame goes on to anything else.
  for (const auto& [a, b] : rt.Build().IgnoredLayerPairs()) physics.IgnoreLayerCollision(a, b, true);
}

bool ParseSize(const std::string& text, int& width, int& height) {
  int w = 0, h = 0;
  char x = 0, extra = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X')) return false;
  if (w < kMinWindowWidth || h < kMinWindowHeight || w > kMaxWindowSize || h > kMaxWindowSize) return false;
  width = w;
  height = h;
  return true;
}

void InstallGame(fl::Runtime& rt, fl::InputTimeline* timeline, const GameOptions& options) {
  RegisterGameComponents(rt.Registry());
  Progress::AddStoreRules(rt.Store());
  BestTimes::AddStoreRules(rt.Store());

  // The debug overlay's physics time: clocks on either side of the physics world.
  auto physicsClock = fl::AddPhysicsClockStart(rt);
  AddGamePhysics(rt);
  fl::AddPhysicsClockStop(rt, physicsClock);
  // After the physics world: the clock sees the finish in the step that reaches it.
  AddRideClock(rt);

  const fl::Settings settings =
      options.settingsFile.empty() ? fl::Settings{} : fl::Settings::Load(options.settingsFile, &rt.Log());

  fl::Display* display = nullptr;
  if (options.display) {
    fl::DisplaySettings ds;
    ds.headless = options.headless;
    ds.width = options.width;
    ds.height = options.height;
    ds.drawEveryFrame = options.drawEveryFrame;
    ds.vsync = !options.unpaced;
    if (!options.headless && !options.sizeGiven) {
      ds.width = settings.windowWidth;
      ds.height = settings.windowHeight;
    }
    ds.fullscreen = !options.headless && settings.fullscreen;
    display = &fl::AddDisplayModule(rt, ds);
    display->SetOverlayFigures([&rt](fl::DebugOverlay::Numbers& n) {
      if (const fl::PhysicsStepClock* clock = rt.Module<fl::PhysicsStepClock>()) {
        n.physicsMs = clock->Last().frameMs;
        n.physicsSteps = clock->Last().steps;
      }
      if (const fl::PhysicsWorld* physics = rt.Module<fl::PhysicsWorld>()) n.bodies = physics->BodyCount();
    });
    fl::InputRouter& input = fl::AddInputRouter(rt, display->Lists(), {.headless = options.headless});
    if (timeline) input.AddTimelineHandlers(*timeline);
    // A game controller steers the menus' focus while no ride is under way.
    input.SetMenusUp([&rt] { return GameMenusUp(rt); });
  }
  if (options.audio) fl::AddAudioModule(rt, options.headless);
  // Nobody hears a headless run: it plays no music and no clicks.
  if (options.audio && !options.headless) AddGameSounds(rt);

  fl::AdSettings ads;
  fl::AdFillFromName(options.ads, ads.fill);
  if (options.headless) ads.autoCloseSeconds = 1;
  if (display)
    ads.attachOverlay = [display](fl::Overlay* o, bool add) {
      if (add)
        display->AddOverlay(o);
      else
        display->RemoveOverlay(o);
    };
  fl::AddAdModule(rt, ads);
  if (timeline) fl::AddAdTimelineEvents(*timeline);

  fl::AddWebModule(rt);
  fl::AddAndroidBridgeModule(rt);
  fl::LinkHandler::AddTo(rt, options.headless);

  // The ghost race, before the settings that say whether it is shown. Its track source and the
  // ride clock's attempts, checkpoints and finish are given to it where the ride clock is made.
  AddGhostRace(rt);
  AddSettingsService(rt, settings, options.settingsFile, options.sizeGiven);
  // --touch turns the touch controls on for this run whatever the settings say.
  if (options.touch) rt.GetInput().SetTouchSupported(true);
  AddBikeState(rt);

  if (options.level > 0) AddLevelPlacer(rt, options.level);
  std::FILE* out = options.reportOnStderr ? stderr : stdout;
  LandingViewCheck* check = nullptr;
  if (options.cameraCheck) {
    LandingViewCheckOptions co;
    co.level = options.level;
    co.shotsDir = options.autopilotShots;
    // It watches the view for a few seconds after the finish, then ends the run itself.
    if (options.autopilot && !options.autopilotStay) co.quitAfterAutopilot = kCameraCheckAfterRun;
    check = &AddLandingViewCheck(rt, co);
    check->onEnd = [out](const LandingViewCheck& c) {
      std::fprintf(out, "%s\n", c.ReportLine().c_str());
      std::fflush(out);
    };
  }
  if (options.recordRides) {
    RideRecorderOptions ro;
    ro.replaysDir = rt.Options().playerDir / "replays";
    ro.recordTo = options.recordTo;
    AddRideRecorder(rt, ro);
  }
  // A replay on the command line, or a proof ride watched from the level select.
  ReplayPlayer& player = AddReplayPlayer(rt);
  AddProofRides(rt);
  WireGhostRace(rt);
  if (options.replay) {
    ReplayPlayerOptions po;
    po.lingerSeconds = options.headless ? 0 : 2;
    player.Play(*options.replay, po);
    player.onDone = [out, outcome = options.replayOutcome](const ReplayPlayer& p) {
      if (outcome) outcome->reproduced = p.Result() == ReplayPlayer::Verdict::Reproduced;
      std::fprintf(out, "%s\n", p.ReportLine().c_str());
      std::fflush(out);
    };
  }
  if (options.autopilot) {
    AutopilotOptions ao;
    ao.level = options.level;
    ao.shotsDir = options.autopilotShots;
    ao.trace = options.autopilotTrace;
    ao.quitWhenDone = !options.autopilotStay && !check;
    ParseAutopilotDriver(options.autopilotDriver, ao.driver);
    ao.startDelay = options.autopilotStartDelay;
    Autopilot& pilot = AddAutopilot(rt, ao);
    // The autopilot presses the game's own keys, whatever the player bound in the settings.
    rt.GetInput().SetBindings(fl::Bindings::Defaults());
    pilot.onDone = [out](const Autopilot& a) {
      std::fprintf(out, "%s\n", a.ReportLine().c_str());
      std::fflush(out);
    };
  }
}
