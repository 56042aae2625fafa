/*
 * Draws a modal placeholder screen, runs its countdown and records presses for its owner to
 * collect. Time comes in only through Advance, which fixes the moment the countdown ends. Drawing
 * reads the seconds left and stores the canvas size, and a press is tested against the close
 * button laid out for that stored size. None of the callbacks in the setup is called here.
 */
#include "platform/services/AdScreenOverlay.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace fl {

// The later members read setup_, not the parameter, which has been moved from by then. Without a
// countdown the screen starts out done, so Advance returns false throughout and seenAt_ stays at
// the opening time.
AdScreenOverlay::AdScreenOverlay(AdScreenSetup setup, double openedAtRealTime)
    : setup_(std::move(setup)),
      openedAt_(openedAtRealTime),
      seenAt_(openedAtRealTime),
      secondsLeft_(std::max(0.0, setup_.countdownSeconds)),
      countdownDone_(setup_.countdownSeconds <= 0) {}

bool AdScreenOverlay::Advance(double now) {
  if (countdownDone_) return false;
  // Worked out from the opening time instead of by subtracting steps, so uneven calls add no
  // drift: opened at 100 with 5 seconds, a call at 103.2 leaves 1.8.
  secondsLeft_ = std::max(0.0, openedAt_ + setup_.countdownSeconds - now);
  if (secondsLeft_ > 1e-6) return false;
  secondsLeft_ = 0;
  countdownDone_ = true;
  seenAt_ = now;
  return true;
}

int AdScreenOverlay::TakePresses() { return std::exchange(presses_, 0); }

PixelRect AdScreenOverlay::CloseButton(int width, int height) {
  // The side is 8% of the shorter window side, held to 32 to 64 pixels: 1280x720 gives 57.6, which
  // puts the left edge at 1280 - 57.6 - 16 = 1206.4.
  float side = std::clamp(static_cast<float>(std::min(width, height)) * 0.08f, 32.0f, 64.0f);
  return {static_cast<float>(width) - side - 16, 16, side, side};
}

bool AdScreenOverlay::OverlayPress(float x, float y) {
  if (CloseButton().Contains(x, y))
    RequestClose();
  else
    ++presses_;
  return true;  // modal: nothing under it sees the press
}

void AdScreenOverlay::DrawOverlay(Canvas& canvas) {
  lastWidth_ = canvas.Width();
  lastHeight_ = canvas.Height();
  const float w = static_cast<float>(lastWidth_), h = static_cast<float>(lastHeight_);
  const Color backdrop{0.06f, 0.06f, 0.10f, 0.97f}, frame{1.0f, 0.80f, 0.10f, 1.0f}, text{1, 1, 1, 1},
      dim{0.75f, 0.75f, 0.80f, 1};
  canvas.FillRect({0, 0, w, h}, backdrop);
  canvas.DrawRect({12, 12, w - 24, h - 24}, frame, 4);

  const float big = std::clamp(h * 0.06f, 18.0f, 44.0f);
  canvas.DrawTextCentered({0, h * 0.25f, w, big * 1.5f}, kBanner, big, frame);
  canvas.DrawTextCentered({0, h * 0.25f + big * 2.0f, w, big}, setup_.heading, big * 0.7f, text);
  canvas.DrawTextCentered({0, h * 0.25f + big * 3.2f, w, big}, "ad unit: " + setup_.adUnitId, big * 0.5f,
                          dim);
  if (setup_.countdownSeconds > 0) {
    // Rounding up makes 1.8 seconds read as 2, and keeps the line from showing 0 before the
    // countdown is done.
    std::string line = countdownDone_
                           ? setup_.rewardText
                           : "Reward in " + std::to_string(static_cast<int>(std::ceil(secondsLeft_))) + " s";
    canvas.DrawTextCentered({0, h * 0.6f, w, big}, line, big * 0.8f, text);
  }
  canvas.DrawTextCentered({0, h - big * 2.0f, w, big}, "Press the advertisement to visit the advertiser",
                          big * 0.45f, dim);

  PixelRect close = CloseButton();
  canvas.FillRect(close, Color{0.2f, 0.2f, 0.25f, 1});
  canvas.DrawRect(close, text, 2);
  canvas.DrawTextCentered(close, "X", close.h * 0.6f, text);
}

}  // namespace fl
