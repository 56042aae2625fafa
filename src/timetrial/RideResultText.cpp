#include "timetrial/RideResultText.h"

#include "platform/core/Runtime.h"
#include "platform/render/ScreenText.h"
#include "timetrial/RideClock.h"
#include "timetrial/ShownText.h"

namespace {
// The menu's own level-complete screen, in the scenes that have one.
constexpr const char* kMenuWinScreen = "GUI/WinScreen";
}  // namespace

void RideResultText::Describe(fl::ClassBuilder<RideResultText>& c) {
  c.Field("line", &RideResultText::line).Field("showOnFinish", &RideResultText::showOnFinish);
}

std::string RideResultText::Text(const std::string& line, const RideResult& r) {
  std::string time = "TIME " + RideClock::Format(r.ms);
  if (r.faults > 0) time += "   FAULTS " + std::to_string(r.faults);
  std::string best;
  if (r.newBest) {
    best = "NEW BEST";
    if (r.previousBestMs) best += "   WAS " + RideClock::Format(*r.previousBestMs);
  } else {
    best = "BEST " + (r.previousBestMs ? RideClock::Format(*r.previousBestMs) : std::string("-:--.--"));
  }
  const std::string medal = r.medal == Medal::None ? "NO MEDAL" : MedalName(r.medal) + " MEDAL";
  if (line == "time") return time;
  if (line == "best") return best;
  if (line == "medal") return medal;
  return time + "\n" + best + "\n" + medal;
}

void RideResultText::Update() {
  const RideClock* clock = RideClock::Of(Rt());
  if (!clock) return;
  if (!clock->Finished()) {
    // A new attempt: the level's own result text goes until its finish.
    if (showOnFinish && shownAttempt_ != -1 && shownAttempt_ != clock->Attempt()) {
      if (auto* t = Object().GetComponent<fl::ScreenText>()) t->SetEnabled(false);
      shownAttempt_ = -1;
    }
    return;
  }
  if (shownAttempt_ == clock->Attempt()) return;
  shownAttempt_ = clock->Attempt();
  SetShownText(Object(), Text(line, clock->LastResult()));
  // Where the menu has a win screen of its own, the level's text would sit on top of it.
  if (showOnFinish && !Rt().FindAny(kMenuWinScreen))
    if (auto* t = Object().GetComponent<fl::ScreenText>()) t->SetEnabled(true);
}
