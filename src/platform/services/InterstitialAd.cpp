/*
 * Takes one full-screen advertisement from its request to its closing. LoadAd starts the load in
 * the base class, and once IsLoaded holds, Show hands the network a screen setup whose callbacks
 * post the events to its queue. The first Show that gets the screen sets shown_ for good, which
 * bars later loads and shows alike.
 */
#include "platform/services/InterstitialAd.h"

#include "platform/core/Runtime.h"
#include "platform/services/AdNetwork.h"

namespace fl {

std::shared_ptr<InterstitialAd> InterstitialAd::Create(AdNetwork& network, std::string adUnitId) {
  return std::make_shared<InterstitialAd>(Key{}, network, std::move(adUnitId));
}

InterstitialAd::InterstitialAd(Key, AdNetwork& network, std::string adUnitId)
    : AdLoadMachine(network,
                    {&AdCounters::interstitialRequests, &AdCounters::interstitialLoads,
                     &AdCounters::interstitialFailures},
                    std::move(adUnitId)) {}

void InterstitialAd::LoadAd(const AdRequest& request) {
  if (destroyed_ || shown_) return;
  BeginLoad(request);
}

void InterstitialAd::Show() {
  if (!IsLoaded()) {
    network_.Rt().Log().Debug("ads: the interstitial " + AdUnitId() + " has not loaded; nothing shown");
    return;
  }
  // What the handlers are when it goes up is what hears of it coming down, even if this object
  // is destroyed in between (the game asks for the next one at once).
  auto self = shared_from_this();
  // These are copies, so the Clear calls in Destroy do not reach them. The callbacks also hold
  // self, which keeps the object alive as the sender of the events after its owner lets go.
  auto opening = std::make_shared<AdEvent<AdEventArgs>>(OnAdOpening);
  auto closed = std::make_shared<AdEvent<AdEventArgs>>(OnAdClosed);
  auto leaving = std::make_shared<AdEvent<AdEventArgs>>(OnAdLeavingApplication);

  AdScreenSetup setup;
  setup.heading = "Interstitial";
  setup.adUnitId = AdUnitId();
  setup.pauseReason = "interstitial";
  AdNetwork* net = &network_;
  setup.onPressed = [net, self, leaving] {
    net->Post(0, [self, leaving] { leaving->Raise(self.get(), {}); });
  };
  setup.onClosed = [net, self, closed](bool) {
    self->showing_ = false;
    net->Post(0, [self, closed] { closed->Raise(self.get(), {}); });
  };
  // A refusal returns before shown_ is set, so the loaded advertisement is not used up and Show
  // can be called again.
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
  // showing_ is left alone: a screen that is still up resets it through onClosed.
  destroyed_ = true;
  DropAnswer();
  OnAdLoaded.Clear();
  OnAdFailedToLoad.Clear();
  OnAdOpening.Clear();
  OnAdClosed.Clear();
  OnAdLeavingApplication.Clear();
}

}  // namespace fl
