#pragma once
// Paces a window's frames to its display. Where presenting a frame waits for the display's
// refresh (vsync) the present is the pace and nothing more waits; otherwise a timer at the
// display mode's refresh rate (60 Hz when the display does not say) sets when each frame
// starts. A present that was meant to wait but does not (a virtual X server takes the vsync
// flag and ignores it) shows as frames coming much faster than the refresh: from then on the
// timer paces them. A 144 Hz display gets 144 frames a second, a 60 Hz one 60.

#include <chrono>

namespace fl {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // What the display says; refreshHz 0 when it is not known.
  void SetDisplay(bool presentWaits, double refreshHz);
  // Called as a frame is about to start at `now`: the moment to wait for before starting it
  // (`now` itself when there is nothing to wait for).
  Clock::time_point StartAt(Clock::time_point now);

  // The refresh period paced to, in seconds.
  double Period() const { return period_; }
  // Whether the timer paces (rather than the display's present).
  bool Timed() const { return !presentWaits_ || presentIgnored_; }

  // Frames the present is watched for before it counts as not waiting, and the share of the
  // refresh period they must come faster than.
  static constexpr int kWatchedFrames = 30;
  static constexpr double kFastShare = 0.75;

 private:
  bool presentWaits_ = false;
  bool presentIgnored_ = false;
  double period_ = 1.0 / 60.0;
  bool started_ = false;
  Clock::time_point next_;
  // The present's watch: the frame starts counted and when the count began.
  int watched_ = 0;
  Clock::time_point watchFrom_;
};

}  // namespace fl
