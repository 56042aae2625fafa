#pragma once
// A full-screen advertisement of the mobile ads SDK: made with an ad unit id, loaded with a
// request, shown once when it has loaded. Showing covers the window and stops the game clock
// until the player closes it. A shown interstitial is used up: it reads as not loaded again.
// Destroy drops its handlers and any answer still on the way; an advertisement already on screen
// stays there until it is closed and still reports its opening and closing to the handlers it
// had when it was shown.

#include <memory>
#include <optional>
#include <string>

#include "platform/services/AdLoadMachine.h"

namespace fl {

class AdNetwork;

class InterstitialAd : public AdLoadMachine, public std::enable_shared_from_this<InterstitialAd> {
  struct Key {};

 public:
  static std::shared_ptr<InterstitialAd> Create(AdNetwork& network, std::string adUnitId);
  InterstitialAd(Key, AdNetwork& network, std::string adUnitId);
  ~InterstitialAd() override = default;

  AdEvent<AdEventArgs> OnAdOpening;
  AdEvent<AdEventArgs> OnAdClosed;
  AdEvent<AdEventArgs> OnAdLeavingApplication;

  void LoadAd(const AdRequest& request);
  bool IsLoaded() const { return State() == AdLoadState::Loaded && !shown_ && !destroyed_; }
  // Shows it if it has loaded; otherwise nothing happens (a debug line says why).
  void Show();
  void Destroy();

  const char* Kind() const override { return "interstitial"; }
  bool Shown() const { return shown_; }
  bool Showing() const { return showing_; }
  bool Destroyed() const { return destroyed_; }

 private:
  std::weak_ptr<const void> Life() const override { return weak_from_this(); }

  bool shown_ = false;
  bool showing_ = false;
  bool destroyed_ = false;
};

}  // namespace fl
