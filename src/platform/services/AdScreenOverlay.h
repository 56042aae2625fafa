#pragma once
// The full-window placeholder of an interstitial or a video: it covers the game, says plainly
// that it is a test advertisement, names the ad unit, may count down to a reward, and has a close
// button. Presses only record what the player did; the ad network acts on them in its update,
// never while the display is walking its overlays.

#include <functional>
#include <string>

#include "platform/render/Canvas.h"

namespace fl {

struct AdScreenSetup {
  std::string heading;      // "Interstitial", "Rewarded video"...
  std::string adUnitId;     // shown on the placeholder
  std::string pauseReason;  // the game clock stops for this reason while the screen is up
  double countdownSeconds = 0;
  std::string rewardText;  // shown once the countdown has run out
  std::function<void()> onCountdownDone;
  std::function<void()> onPressed;               // a press on the advertisement itself: it leaves the game
  std::function<void(bool completed)> onClosed;  // completed: the countdown had run out
};

class AdScreenOverlay : public Overlay {
 public:
  static constexpr const char* kBanner = "ADVERTISEMENT \xE2\x80\x94 test placeholder";

  AdScreenOverlay(AdScreenSetup setup, double openedAtRealTime);

  void DrawOverlay(Canvas& canvas) override;
  bool OverlayPress(float x, float y) override;
  bool OverlayIsModal() const override { return true; }
  void OverlayEscape() override { RequestClose(); }

  void RequestClose() { closeRequested_ = true; }
  bool CloseRequested() const { return closeRequested_; }
  // Presses on the advertisement since the last call.
  int TakePresses();

  // Moves the countdown to real time `now`; true in the one call in which it runs out.
  bool Advance(double now);
  bool CountdownDone() const { return countdownDone_; }
  double SecondsLeft() const { return secondsLeft_; }
  double OpenedAt() const { return openedAt_; }
  // When the player may be taken to have seen it: the end of the countdown, or the opening.
  double SeenAt() const { return seenAt_; }
  const AdScreenSetup& Setup() const { return setup_; }

  // The close button on a window of that size; presses use the size of the last drawing.
  static PixelRect CloseButton(int width, int height);
  PixelRect CloseButton() const { return CloseButton(lastWidth_, lastHeight_); }

 private:
  AdScreenSetup setup_;
  double openedAt_;
  double seenAt_;
  double secondsLeft_;
  bool countdownDone_;
  bool closeRequested_ = false;
  int presses_ = 0;
  int lastWidth_ = 1280, lastHeight_ = 720;  // until the first drawing
};

}  // namespace fl
