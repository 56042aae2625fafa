#include "platform/services/RewardBasedVideoAd.h"

#include <charconv>

#include "platform/core/Runtime.h"
#include "platform/services/AdNetwork.h"

namespace fl {

namespace {
std::string Number(double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}
}  // namespace

void RewardBasedVideoAd::LoadAd(const AdRequest& request, const std::string& adUnitId) {
  lastRequest_ = request;
  adUnitId_ = adUnitId;
  state_ = AdLoadState::Loading;
  ++network_.Counters().rewardedRequests;
  const unsigned generation = ++generation_;
  // The object lives as long as the network, and so does its queue: a plain pointer is safe.
  network_.Post(network_.NextLatency(), [this, generation] { FinishLoad(generation); });
}

void RewardBasedVideoAd::FinishLoad(unsigned generation) {
  if (generation != generation_) return;
  std::string why = network_.LoadFailure(adUnitId_);
  if (why.empty()) {
    state_ = AdLoadState::Loaded;
    ++network_.Counters().rewardedLoads;
    OnAdLoaded.Raise(this, {});
  } else {
    state_ = AdLoadState::Failed;
    ++network_.Counters().rewardedFailures;
    OnAdFailedToLoad.Raise(this, {why});
  }
}

void RewardBasedVideoAd::Show() {
  if (!IsLoaded() || showing_) {
    network_.Rt().Log().Debug("ads: no rewarded video has loaded; nothing shown");
    return;
  }
  const Reward reward{network_.Settings().rewardType, network_.Settings().rewardAmount};
  AdScreenSetup setup;
  setup.heading = "Rewarded video";
  setup.adUnitId = adUnitId_;
  setup.pauseReason = "rewarded video";
  setup.countdownSeconds = network_.Settings().videoSeconds;
  setup.rewardText = "Reward earned: " + Number(reward.amount) + " " + reward.type;
  AdNetwork* net = &network_;
  setup.onCountdownDone = [this, net, reward] {
    ++net->Counters().rewardsGranted;
    net->Post(0, [this, reward] { OnAdRewarded.Raise(this, reward); });
  };
  setup.onPressed = [this, net] { net->Post(0, [this] { OnAdLeavingApplication.Raise(this, {}); }); };
  setup.onClosed = [this, net](bool) {
    showing_ = false;
    net->Post(0, [this] { OnAdClosed.Raise(this, {}); });
  };
  if (!network_.OpenScreen(std::move(setup))) {
    network_.Rt().Log().Debug("ads: another advertisement is on screen; the rewarded video waits");
    return;
  }
  state_ = AdLoadState::None;  // used up
  showing_ = true;
  ++network_.Counters().rewardedShows;
  network_.Post(0, [this] { OnAdOpening.Raise(this, {}); });
  network_.Post(0, [this] { OnAdStarted.Raise(this, {}); });
}

}  // namespace fl
