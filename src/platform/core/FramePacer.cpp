#include "platform/core/FramePacer.h"

namespace fl {

void FramePacer::SetDisplay(bool presentWaits, double refreshHz) {
  const double period = refreshHz > 0 ? 1.0 / refreshHz : 1.0 / 60.0;
  if (presentWaits == presentWaits_ && period == period_) return;
  presentWaits_ = presentWaits;
  presentIgnored_ = false;
  period_ = period;
  started_ = false;
  watched_ = 0;
}

FramePacer::Clock::time_point FramePacer::StartAt(Clock::time_point now) {
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period_));
  if (!Timed()) {
    if (watched_ == 0) watchFrom_ = now;
    if (++watched_ > kWatchedFrames) {
      // As many frames as watched in much less time than as many refreshes.
      if (now - watchFrom_ < period * kWatchedFrames * kFastShare) presentIgnored_ = true;
      watched_ = 0;
    }
    if (!Timed()) return now;
  }
  if (!started_) {
    started_ = true;
    next_ = now;
    return now;
  }
  next_ += period;
  // Far behind (a long frame, a stop in a debugger): start again from now instead of rushing
  // through the missed refreshes.
  if (next_ + period < now) next_ = now;
  return next_ > now ? next_ : now;
}

}  // namespace fl
