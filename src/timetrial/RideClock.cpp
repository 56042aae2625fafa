#include "timetrial/RideClock.h"

#include <cstdio>

#include "course/BodyTrigger.h"
#include "course/Checkpoint.h"
#include "course/CourseRider.h"
#include "flow/Progress.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/ui/UILabel.h"
#include "riding/Motorcycle_Controller.h"
#include "timetrial/BestTimeLabel.h"
#include "timetrial/BestTimes.h"
#include "timetrial/MedalTimes.h"

RideClock* RideClock::Of(fl::Runtime& rt) { return rt.Module<RideClock>(); }

std::string RideClock::Format(long long ms) {
  if (ms < 0) ms = 0;
  const long long minutes = ms / 60000;
  const long long seconds = ms / 1000 % 60;
  const long long hundredths = ms / 10 % 100;
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", minutes, seconds, hundredths);
  return text;
}

int RideClock::LevelFromName(const std::string& name) {
  constexpr std::string_view kPrefix = "Level";
  if (name.compare(0, kPrefix.size(), kPrefix) != 0) return 0;
  std::size_t i = kPrefix.size();
  int n = 0;
  std::size_t digits = 0;
  while (i < name.size() && name[i] >= '0' && name[i] <= '9' && digits < 6) {
    n = n * 10 + (name[i] - '0');
    ++i;
    ++digits;
  }
  if (digits == 0) return 0;
  const std::string_view rest = std::string_view(name).substr(i);
  return rest.empty() || rest == "(Clone)" ? n : 0;
}

void RideClock::BeginAttempt(fl::Runtime& rt, fl::SceneObject& level) {
  levelObject_ = &level;
  bike_ = nullptr;
  lastCheckpoint_ = Checkpoint::lastPoint;
  steps_ = 0;
  faults_ = 0;
  checkpoints_ = 0;
  running_ = false;
  finished_ = false;
  result_ = {};
  level_ = 0;
  if (level.CompareTag("Level")) {
    level_ = LevelFromName(level.Name());
    if (level_ == 0) level_ = Progress::LevelInPlay().value_or(0);
  }
  ++attempt_;
  for (auto& f : attemptListeners_) f(level_);
  (void)rt;
}

void RideClock::PhysicsStep(fl::Runtime& rt, float) {
  // The level being timed is looked for again only when it is gone, put away or being replaced,
  // or when objects came or went (another level beside it): not through every object each step.
  fl::SceneObject* level = levelObject_.Get();
  const bool kept = level && level->CompareTag("Level") && !level->IsBeingDestroyed() &&
                    level->ActiveInHierarchy() && rt.ObjectsVersion() == seenObjects_;
  if (!kept) {
    level = rt.FindWithTag("Level");
    seenObjects_ = rt.ObjectsVersion();
  }
  if (!level) {
    // A scene that is its own course (a test track): it is timed from its loading on.
    const std::vector<fl::SceneObject*> roots = rt.Roots();
    if (!roots.empty()) level = roots.front();
  }
  if (level && level != levelObject_.Get()) BeginAttempt(rt, *level);
  if (!levelObject_ || finished_) return;

  const std::vector<Motorcycle_Controller*>& bikes = bikes_.Get(rt);
  Motorcycle_Controller* bike = bikes.empty() ? nullptr : bikes.front();
  if (!running_) {
    // The first step the bike can be driven.
    if (!bike || !bike->HasStarted() || !CourseRider::isControllable || BodyTrigger::finish) return;
    running_ = true;
    bike_ = bike;
  } else if (bike && bike != bike_.Get() && bike->HasStarted()) {
    // A fresh bike in the same attempt: the rider went back to the last checkpoint.
    bike_ = bike;
    ++faults_;
  }

  ++steps_;
  if (Checkpoint::lastPoint && Checkpoint::lastPoint.Get() != lastCheckpoint_.Get()) {
    lastCheckpoint_ = Checkpoint::lastPoint;
    const int index = checkpoints_++;
    for (auto& f : checkpointListeners_) f(index, Millis());
  }
  if (BodyTrigger::finish) Finish(rt, levelObject_.Get());
}

void RideClock::Finish(fl::Runtime& rt, fl::SceneObject* level) {
  running_ = false;
  finished_ = true;
  const MedalTimes* medals = level ? level->GetComponent<MedalTimes>() : nullptr;
  const Medal medal = medals ? medals->For(Millis()) : Medal::None;
  if (rt.GetInput().Fed()) {
    // A replay being played (a proof ride watched, a file on the command line) is nobody's ride:
    // it shows its time and medal, and keeps no best.
    result_ = {};
    result_.level = level_;
    result_.ms = Millis();
    result_.medal = medal;
    result_.previousBestMs = BestTimes(rt.Store(), &rt.Log()).Best(level_);
  } else {
    result_ = BestTimes(rt.Store(), &rt.Log()).Record(level_, Millis(), medal);
  }
  result_.faults = faults_;
  std::string line = "ride clock: level " + std::to_string(level_) + " finished in " + Format(Millis()) +
                     " with " + std::to_string(faults_) + " faults";
  if (medal != Medal::None) line += ", " + MedalName(medal);
  if (result_.newBest) line += ", new best";
  rt.Log().Info(line);
  for (auto& f : finishListeners_) f(result_);
}

RideClock& AddRideClock(fl::Runtime& rt) {
  RideClock* clock = rt.AddModule(std::make_unique<RideClock>());
  rt.AddStateProvider("RideClock", [clock, &rt] {
    fl::Json out = fl::Json::object();
    out["ms"] = clock->Millis();
    out["faults"] = clock->Faults();
    out["running"] = clock->Running();
    out["finished"] = clock->Finished();
    out["level"] = clock->Level();
    out["attempt"] = clock->Attempt();
    if (clock->Finished()) {
      const RideResult& r = clock->LastResult();
      out["result"] = {
          {"ms", r.ms},
          {"faults", r.faults},
          {"newBest", r.newBest},
          {"medal", static_cast<int>(r.medal)},
          {"previousBestMs", r.previousBestMs ? fl::Json(*r.previousBestMs) : fl::Json(nullptr)}};
    }
    const BestTimes bests(rt.Store());
    fl::Json levels = fl::Json::object();
    for (int n = 1; n <= BestTimes::kLevels; ++n) {
      const std::optional<long long> best = bests.Best(n);
      if (!best) continue;
      levels[std::to_string(n)] = {{"bestMs", *best}, {"medal", static_cast<int>(bests.BestMedal(n))}};
    }
    out["bests"] = levels;
    // What the level select's buttons say (those on the page showing).
    fl::Json labels = fl::Json::object();
    for (const BestTimeLabel* label : rt.FindObjectsOfType<BestTimeLabel>()) {
      if (const auto* text = label->Object().GetComponent<fl::UILabel>())
        labels[std::to_string(label->level)] = text->Text();
    }
    out["levelSelect"] = labels;
    return out;
  });
  return *clock;
}
