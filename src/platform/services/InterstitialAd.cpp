#include "platform/services/InterstitialAd.h"

#include "platform/core/Runtime.h"
#include "platform/services/AdNetwork.h"

namespace fl {

std::shared_ptr<InterstitialAd> InterstitialAd::Create(AdNetwork& network, std::string adUnitId) {
  return std::make_shared<InterstitialAd>(Key{}, network, std::move(adUnitId));
}

InterstitialAd::InterstitialAd(Key, AdNetwork& network, std::string adUnitId)
    : network_(network), adUnitId_(std::move(adUnitId)) {}

void InterstitialAd::LoadAd(const AdRequest& request) {
  if (destroyed_ || shown_) return;
  lastRequest_ = request;
  state_ = AdLoadState::Loading;
  failure_.clear();
  ++network_.Counters().interstitialRequests;
  const unsigned generation = ++generation_;
  network_.Post(network_.NextLatency(), [weak = weak_from_this(), generation] {
    if (auto self = weak.lock()) self->FinishLoad(generation);
  });
}

void InterstitialAd::FinishLoad(unsigned generation) {
  if (destroyed_ || generation != generation_) return;
  std::string why = network_.LoadFailure(adUnitId_);
  if (why.empty()) {
    state_ = AdLoadState::Loaded;
    ++network_.Counters().interstitialLoads;
    OnAdLoaded.Raise(this, {});
  } else {
    state_ = AdLoadState::Failed;
    failure_ = why;
    ++network_.Counters().interstitialFailures;
    OnAdFailedToLoad.Raise(this, {why});
  }
}

void InterstitialAd::Show() {
  if (!IsLoaded()) {
    network_.Rt().Log().Debug("ads: the interstitial " + adUnitId_ + " has not loaded; nothing shown");
    return;
  }
  // What the handlers are when it goes up is what hears of it coming down, even if this object
  // is destroyed in between (the game asks for the next one at once).
  auto self = shared_from_this();
  auto opening = std::make_shared<AdEvent<AdEventArgs>>(OnAdOpening);
  auto closed = std::make_shared<AdEvent<AdEventArgs>>(OnAdClosed);
  auto leaving = std::make_shared<AdEvent<AdEventArgs>>(OnAdLeavingApplication);

  AdScreenSetup setup;
  setup.heading = "Interstitial";
  setup.adUnitId = adUnitId_;
  setup.pauseReason = "interstitial";
  AdNetwork* net = &network_;
  setup.onPressed = [net, self, leaving] {
    net->Post(0, [self, leaving] { leaving->Raise(self.get(), {}); });
  };
  setup.onClosed = [net, self, closed](bool) {
    self->showing_ = false;
    net->Post(0, [self, closed] { closed->Raise(self.get(), {}); });
  };
  if (!network_.OpenScreen(std::move(setup))) {
    network_.Rt().Log().Debug("ads: another advertisement is on screen; the interstitial waits");
    return;
  }
  shown_ = true;
  showing_ = true;
  ++network_.Counters().interstitialShows;
  network_.Post(0, [self, opening] { opening->Raise(self.get(), {}); });
}

void InterstitialAd::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  OnAdLoaded.Clear();
  OnAdFailedToLoad.Clear();
  OnAdOpening.Clear();
  OnAdClosed.Clear();
  OnAdLeavingApplication.Clear();
}

}  // namespace fl
