/*
 * Refresh runs every frame but rewrites the text only when the stored time, the stored medal or
 * the level's open state differs from what it last showed.
 */
#include "timetrial/BestTimeLabel.h"

#include "flow/Progress.h"
#include "platform/core/Runtime.h"
#include "timetrial/BestTimes.h"
#include "timetrial/RideClock.h"
#include "timetrial/ShownText.h"

void BestTimeLabel::Describe(fl::ClassBuilder<BestTimeLabel>& c) { c.Field("level", &BestTimeLabel::level); }

std::string BestTimeLabel::Text(bool open, std::optional<long long> bestMs, Medal medal) {
  if (!open || !bestMs) return "";
  std::string text = RideClock::Format(*bestMs);
  if (medal != Medal::None) text += " " + MedalName(medal);
  return text;
}

void BestTimeLabel::OnEnable() {
  // Forgetting the stamp makes the next Refresh write the text even if the store has not changed.
  stamp_.reset();
  Refresh();
}

void BestTimeLabel::Update() { Refresh(); }

void BestTimeLabel::Refresh() {
  fl::Runtime& rt = Rt();
  const BestTimes bests(rt.Store(), &rt.Log());
  const bool open = Progress(rt.Store()).IsOpen(level);
  const std::pair<int, int> stamp = bests.Stamp(level);
  // Leaving here also skips Best and BestMedal, which would otherwise log their warning about a
  // bad stored value every frame.
  if (stamp_ && *stamp_ == stamp && open == open_) return;
  stamp_ = stamp;
  open_ = open;
  SetShownText(Object(), Text(open, bests.Best(level), bests.BestMedal(level)));
}
