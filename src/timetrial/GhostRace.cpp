/*
 * OnAttempt fetches a recorded track for the level and sets up a ghost object to replay it. While
 * the race is on, BeforeRender poses the ghost at the time of the ride clock, and OnCheckpoint and
 * OnFinish show the rider's gap to the recorded times. Stop hides the ghost without destroying it,
 * so a later attempt can use the same object again.
 */
#include "timetrial/GhostRace.h"

#include <algorithm>

#include "platform/core/DebugLog.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/render/PopupText.h"
#include "platform/render/ScreenText.h"
#include "riding/ShockLink.h"

GhostRace::GhostRace(fl::Runtime& rt) : rt_(rt) {}

void GhostRace::SetShown(bool on) {
  shown_ = on;
  if (!on) Stop();
}

void GhostRace::OnAttempt(int level) {
  lastGap_.reset();
  std::optional<PoseTrack> track;
  if (shown_ && source_) track = source_(level);
  if (!track || track->Empty()) {
    Stop();
    return;
  }
  // The track must be in place before Spawn, which looks up the parts by its names.
  track_ = std::move(*track);
  racing_ = Spawn();
  if (!racing_) return;
  scene_ = rt_.ActiveSceneIndex();
  // Puts the ghost at the start at once, so a reused one does not show its last pose.
  Place(0);
  if (!stateAdded_) {
    // What the dump tells of the ghost, once there has been one (a ride without a ghost dumps
    // as it always did).
    stateAdded_ = true;
    // The provider captures this and stays registered, hence the flag that lets it be added only
    // once.
    rt_.AddStateProvider("Ghost", [this] {
      fl::Json j{{"racing", Racing()}, {"drawnAt", drawnAt_}};
      if (lastGap_) j["lastGap"] = lastGap_->Text();
      return j;
    });
  }
}

void GhostRace::OnCheckpoint(int index, long long ms) {
  // The index is checked against the track, which may hold fewer checkpoint times than the level
  // has checkpoints.
  if (!Racing() || index < 0 || static_cast<std::size_t>(index) >= track_.checkpointMs.size()) return;
  ShowGap(ms - track_.checkpointMs[static_cast<std::size_t>(index)]);
}

void GhostRace::OnFinish(long long ms) {
  if (!Racing()) return;
  // A track without a finish time shows no gap, but the race ends all the same.
  if (track_.finishMs) ShowGap(ms - *track_.finishMs);
  Stop();
}

void GhostRace::Stop() {
  racing_ = false;
  if (fl::SceneObject* g = ghost_.Get()) g->SetActive(false);
}

bool GhostRace::Spawn() {
  fl::SceneObject* g = ghost_.Get();
  // The reference is empty before the first spawn or once the object is gone; one already being
  // destroyed must not be reused either.
  if (!g || g->IsBeingDestroyed()) {
    g = rt_.Instantiate(kTemplate);
    if (!g) {
      rt_.Log().Warning(std::string("ghost: the template ") + kTemplate + " cannot be loaded; no ghost");
      return false;
    }
    ghost_ = g;
  }
  g->SetActive(true);
  fl::Transform& root = g->GetTransform();
  // parts_ keeps the order of the track's parts, because Place pairs them with the sampled poses
  // by index. A part the template lacks stays null and is skipped there.
  parts_.assign(track_.parts.size(), nullptr);
  for (std::size_t i = 0; i < track_.parts.size(); ++i) parts_[i] = root.Find(track_.parts[i]);
  links_.clear();
  // Walks the whole hierarchy, root included, with a stack of its own to collect the links at any
  // depth.
  std::vector<fl::Transform*> open{&root};
  while (!open.empty()) {
    fl::Transform* t = open.back();
    open.pop_back();
    for (ShockLink* l : t->Object().GetComponents<ShockLink>()) links_.emplace_back(l);
    for (fl::Transform* c : t->Children()) open.push_back(c);
  }
  return true;
}

void GhostRace::Place(double seconds) {
  drawnAt_ = seconds;
  if (!track_.Sample(seconds, pose_)) return;
  for (std::size_t i = 0; i < parts_.size() && i < pose_.size(); ++i)
    if (fl::Transform* t = parts_[i].Get()) t->SetPositionAndRotation(pose_[i].position, pose_[i].rotation);
  // The links come after the parts, so they are placed against this frame's pose.
  for (const auto& l : links_)
    if (ShockLink* link = l.Get()) link->Place();
}

void GhostRace::BeforeRender(fl::Runtime& rt) {
  if (!Racing() || !clockMs_) return;
  // The bike is drawn between its last two physics steps; the clock counts to the last one.
  const double step = rt.FixedDeltaTime();
  const double now = static_cast<double>(clockMs_()) / 1000.0;
  // With a step of 0.02 s, a clock at 1.00 s and a step fraction of 0.5, the ghost is drawn at
  // 0.99 s. The max below covers a clock still inside its first step, where the result could fall
  // under zero.
  const double drawn = now > 0 ? now - step + rt.StepFraction() * step : 0.0;
  Place(std::max(0.0, drawn));
}

void GhostRace::EndFrame(fl::Runtime& rt) {
  // A change of scene or the loss of the ghost object ends the race without a finish.
  if (racing_ && (rt.ActiveSceneIndex() != scene_ || !ghost_.Get())) racing_ = false;
}

void GhostRace::ShowGap(long long ms) {
  const GhostGap gap{ms};
  // Kept before the text object is looked up, so the state dump has the gap even in a scene
  // without that object.
  lastGap_ = gap;
  fl::SceneObject* o = rt_.Find(kGapText);
  if (!o) return;
  if (auto* text = o->GetComponent<fl::ScreenText>()) {
    // Only red, green and blue are set; the text's alpha is left as it is.
    const fl::Color c = gap.TextColor();
    text->color.r = c.r;
    text->color.g = c.g;
    text->color.b = c.b;
  }
  if (auto* popup = o->GetComponent<fl::PopupText>()) popup->Show(gap.Text());
}

GhostRace& AddGhostRace(fl::Runtime& rt) {
  // A second call returns the module already there, so repeated calls never add another.
  GhostRace* g = rt.Module<GhostRace>();
  return g ? *g : *rt.AddModule(std::make_unique<GhostRace>(rt));
}
