#pragma once
// The mobile ads SDK's one rewarded-video object, shared by everyone and living as long as the
// SDK (get it from MobileAds::RewardBasedVideo). It loads one video at a time for an ad unit;
// showing it covers the window with a countdown, raises the rewarded event when the countdown
// runs out, and closes when the player closes it. Closing early forfeits the reward.

#include <optional>
#include <string>

#include "platform/services/AdLoadMachine.h"

namespace fl {

class AdNetwork;

class RewardBasedVideoAd : public AdLoadMachine {
 public:
  explicit RewardBasedVideoAd(AdNetwork& network);

  AdEvent<AdEventArgs> OnAdOpening;
  AdEvent<AdEventArgs> OnAdStarted;
  AdEvent<Reward> OnAdRewarded;
  AdEvent<AdEventArgs> OnAdClosed;
  AdEvent<AdEventArgs> OnAdLeavingApplication;

  // A new load replaces a video that is loading or loaded.
  void LoadAd(const AdRequest& request, const std::string& adUnitId);
  bool IsLoaded() const { return State() == AdLoadState::Loaded; }
  // Shows the loaded video; otherwise nothing happens. The video is used up by showing it.
  void Show();

  const char* Kind() const override { return "rewarded video"; }
  bool Showing() const { return showing_; }

 private:
  bool showing_ = false;
};

}  // namespace fl
