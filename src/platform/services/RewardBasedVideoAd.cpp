/*
 * Takes the one rewarded video from load to close. LoadAd starts the base class's load, and Show
 * turns a loaded video into a screen setup for the network, whose callbacks drive the rest. Events
 * go through the network's queue instead of being raised in place, so handlers don't run inside
 * Show or a screen callback.
 */
#include "platform/services/RewardBasedVideoAd.h"

#include "platform/core/NumberText.h"
#include "platform/core/Runtime.h"
#include "platform/services/AdNetwork.h"

namespace fl {

namespace {
std::string Number(double v) { return fl::ShortestNumberText(v); }
}  // namespace

RewardBasedVideoAd::RewardBasedVideoAd(AdNetwork& network)
    : AdLoadMachine(network, {&AdCounters::rewardedRequests, &AdCounters::rewardedLoads,
                              &AdCounters::rewardedFailures}) {}

void RewardBasedVideoAd::LoadAd(const AdRequest& request, const std::string& adUnitId) {
  SetAdUnitId(adUnitId);
  BeginLoad(request);
}

void RewardBasedVideoAd::Show() {
  if (!IsLoaded() || showing_) {
    network_.Rt().Log().Debug("ads: no rewarded video has loaded; nothing shown");
    return;
  }
  // Copied before the screen opens, so the text shown and the reward raised agree even if the
  // settings change during the video.
  const Reward reward{network_.Settings().rewardType, network_.Settings().rewardAmount};
  AdScreenSetup setup;
  setup.heading = "Rewarded video";
  setup.adUnitId = AdUnitId();
  setup.pauseReason = "rewarded video";
  setup.countdownSeconds = network_.Settings().videoSeconds;
  setup.rewardText = "Reward earned: " + Number(reward.amount) + " " + reward.type;
  AdNetwork* net = &network_;
  // The screen and the queue can outlast this object; what they call then does nothing.
  setup.onCountdownDone = Guarded([this, net, reward] {
    ++net->Counters().rewardsGranted;
    net->Post(0, Guarded([this, reward] { OnAdRewarded.Raise(this, reward); }));
  });
  setup.onPressed =
      Guarded([this, net] { net->Post(0, Guarded([this] { OnAdLeavingApplication.Raise(this, {}); })); });
  setup.onClosed = Guarded([this, net](bool) {
    // Cleared before the closed event is queued, so its handler can already show a video loaded
    // meanwhile.
    showing_ = false;
    net->Post(0, Guarded([this] { OnAdClosed.Raise(this, {}); }));
  });
  if (!network_.OpenScreen(std::move(setup))) {
    network_.Rt().Log().Debug("ads: another advertisement is on screen; the rewarded video waits");
    return;
  }
  // Changed only once the screen has opened; the refusal above leaves the video loaded for a later
  // Show.
  SetState(AdLoadState::None);  // used up
  showing_ = true;
  ++network_.Counters().rewardedShows;
  network_.Post(0, Guarded([this] { OnAdOpening.Raise(this, {}); }));
  network_.Post(0, Guarded([this] { OnAdStarted.Raise(this, {}); }));
}

}  // namespace fl
