// A window's frames paced to its display: by the present where it waits for the refresh, by
// a timer at the refresh rate where it does not (or only claims to).

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/core/FramePacer.h"

namespace {

using Clock = fl::FramePacer::Clock;
using std::chrono::duration;
using std::chrono::duration_cast;

Clock::duration Seconds(double s) { return duration_cast<Clock::duration>(duration<double>(s)); }

// Frames that each take `work` seconds to make, started when the pacer says: the start times.
std::vector<Clock::time_point> PacedStarts(fl::FramePacer& pacer, int frames, double work,
                                           Clock::time_point now) {
  std::vector<Clock::time_point> starts;
  for (int i = 0; i < frames; ++i) {
    const Clock::time_point start = pacer.StartAt(now);
    EXPECT_GE(start, now);
    starts.push_back(start);
    now = start + Seconds(work);
  }
  return starts;
}

double MeanPeriod(const std::vector<Clock::time_point>& starts, std::size_t from) {
  return duration<double>(starts.back() - starts[from]).count() /
         static_cast<double>(starts.size() - 1 - from);
}

TEST(FramePacer, TimerKeepsTheRefreshRateOfTheDisplayMode) {
  struct Case {
    double refreshHz;
    double work;    // seconds a frame takes to make
    double period;  // seconds between frame starts wanted
  };
  for (const Case c : {Case{144, 0.002, 1 / 144.0}, Case{60, 0.002, 1 / 60.0}, Case{0, 0.002, 1 / 60.0},
                       Case{75, 0.010, 1 / 75.0}, Case{144, 0.010, 0.010}}) {
    SCOPED_TRACE(c.refreshHz);
    fl::FramePacer pacer;
    pacer.SetDisplay(false, c.refreshHz);
    EXPECT_TRUE(pacer.Timed());
    const auto starts = PacedStarts(pacer, 200, c.work, Clock::time_point{} + Seconds(5));
    EXPECT_NEAR(MeanPeriod(starts, 0), c.period, 1e-6);
  }
}

TEST(FramePacer, APresentThatWaitsIsThePace) {
  fl::FramePacer pacer;
  pacer.SetDisplay(true, 144);
  // The present holds each frame to the refresh: the pacer never adds a wait.
  Clock::time_point now = Clock::time_point{} + Seconds(1);
  for (int i = 0; i < 300; ++i) {
    EXPECT_EQ(pacer.StartAt(now), now);
    now += Seconds(1 / 144.0);
  }
  EXPECT_FALSE(pacer.Timed());
}

TEST(FramePacer, APresentThatOnlyClaimsToWaitGetsTheTimer) {
  fl::FramePacer pacer;
  pacer.SetDisplay(true, 60);
  // Frames come every 2 ms although the present was to wait for a 60 Hz refresh.
  const auto starts = PacedStarts(pacer, 400, 0.002, Clock::time_point{} + Seconds(1));
  EXPECT_TRUE(pacer.Timed());
  EXPECT_NEAR(MeanPeriod(starts, 100), 1 / 60.0, 1e-6);
  // A new display mode is watched afresh.
  pacer.SetDisplay(true, 144);
  EXPECT_FALSE(pacer.Timed());
}

TEST(FramePacer, ALongStopStartsThePaceAgainInsteadOfRushing) {
  fl::FramePacer pacer;
  pacer.SetDisplay(false, 60);
  Clock::time_point now = Clock::time_point{} + Seconds(1);
  now = pacer.StartAt(now) + Seconds(0.001);
  now = pacer.StartAt(now) + Seconds(0.5);  // half a second lost in one frame
  // The next frames are a refresh apart again, not a burst of the missed ones.
  const auto starts = PacedStarts(pacer, 10, 0.001, now);
  for (std::size_t i = 1; i < starts.size(); ++i)
    EXPECT_NEAR(duration<double>(starts[i] - starts[i - 1]).count(), 1 / 60.0, 1e-6);
}

}  // namespace
