// What the time trial's texts say: the level-complete lines for a finish, the level button's
// best time and medal, the clock and faults on the head-up display, and the medal a time wins.

#include <gtest/gtest.h>

#include <string>

#include "timetrial/BestTimeLabel.h"
#include "timetrial/MedalTimes.h"
#include "timetrial/RideClockText.h"
#include "timetrial/RideResultText.h"

namespace {

TEST(TimeTrialTextsTest, TheLevelCompleteLinesSayTheTimeTheBestAndTheMedal) {
  struct Case {
    // Filled by position below: level, time in ms, faults, whether it is a new best, medal,
    // previous best in ms if there was one.
    RideResult r;
    const char* time;
    const char* best;
    const char* medal;
  };
  // Zero faults leave the FAULTS part off the time line, and a first finish has no WAS. The last
  // row equals the old best of 61020 ms and is not a new best.
  const Case cases[] = {
      {{1, 31840, 0, true, Medal::Gold, std::nullopt}, "TIME 0:31.84", "NEW BEST", "GOLD MEDAL"},
      {{1, 30940, 2, true, Medal::Silver, 31840},
       "TIME 0:30.94   FAULTS 2",
       "NEW BEST   WAS 0:31.84",
       "SILVER MEDAL"},
      {{4, 95000, 0, false, Medal::None, 61020}, "TIME 1:35.00", "BEST 1:01.02", "NO MEDAL"},
      {{4, 61020, 1, false, Medal::Bronze, 61020}, "TIME 1:01.02   FAULTS 1", "BEST 1:01.02", "BRONZE MEDAL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    EXPECT_EQ(RideResultText::Text("time", c.r), c.time);
    EXPECT_EQ(RideResultText::Text("best", c.r), c.best);
    EXPECT_EQ(RideResultText::Text("medal", c.r), c.medal);
    // "all" is the same three lines joined by newlines, with none at the end.
    EXPECT_EQ(RideResultText::Text("all", c.r), std::string(c.time) + "\n" + c.best + "\n" + c.medal);
  }
}

TEST(TimeTrialTextsTest, ALevelButtonShowsTheBestOfAnOpenFinishedLevelOnly) {
  EXPECT_EQ(BestTimeLabel::Text(true, 83450, Medal::Gold), "1:23.45 GOLD");
  // Without a medal the text ends at the time, with no trailing space.
  EXPECT_EQ(BestTimeLabel::Text(true, 83450, Medal::None), "1:23.45");
  EXPECT_EQ(BestTimeLabel::Text(true, std::nullopt, Medal::Gold), "")
      << "a medal without a time is not shown";
  EXPECT_EQ(BestTimeLabel::Text(false, 83450, Medal::Gold), "") << "locked";
  // Both calls get the same time and faults; the first argument picks which one shows.
  EXPECT_EQ(RideClockText::Text("time", 61020, 3), "1:01.02");
  EXPECT_EQ(RideClockText::Text("faults", 61020, 3), "FAULTS 3");
}

TEST(TimeTrialTextsTest, AFinishWinsTheBestMedalWhoseTimeItMeets) {
  MedalTimes m;
  m.gold = 30000;
  m.silver = 36000;
  m.bronze = 44000;
  // Each limit is inclusive: 30000 ms is still gold, 30001 already silver. A time of 0 wins
  // nothing, though it is below every limit.
  const std::pair<long long, Medal> cases[] = {
      {20, Medal::Gold},      {30000, Medal::Gold},   {30001, Medal::Silver}, {36000, Medal::Silver},
      {36020, Medal::Bronze}, {44000, Medal::Bronze}, {44020, Medal::None},   {0, Medal::None},
  };
  for (const auto& [ms, medal] : cases) EXPECT_EQ(m.For(ms), medal) << ms;
  MedalTimes none;
  EXPECT_EQ(none.For(1000), Medal::None) << "a level without medal times gives none";
}

}  // namespace
