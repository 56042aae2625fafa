// The load every ad object shares: an answer that comes after its ad is gone does nothing, a
// newer load makes the older answer stale, and a handler that lets go of its ad does not pull
// it away under the rest of the delivery.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/services/BannerView.h"
#include "platform/services/InterstitialAd.h"
#include "platform/services/RewardBasedVideoAd.h"
#include "support/AdTestSupport.h"

namespace {

using fl::MobileAds;

enum class Kind { Banner, Interstitial, RewardedVideo };

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::Banner:
      return "Banner";
    case Kind::Interstitial:
      return "Interstitial";
    case Kind::RewardedVideo:
      return "RewardedVideo";
  }
  return "Unknown";
}
void PrintTo(Kind kind, std::ostream* os) { *os << KindName(kind); }

// One ad of a kind, with its own way to ask for a load and what it has raised so far.
struct Ad {
  std::shared_ptr<fl::AdLoadMachine> machine;
  std::function<void()> load;
  std::shared_ptr<std::vector<std::string>> heard = std::make_shared<std::vector<std::string>>();
};

Ad Make(Kind kind, fltest::AdWorld& w) {
  Ad a;
  switch (kind) {
    case Kind::Banner: {
      auto b = fl::BannerView::Create(*w.net, MobileAds::kSampleBannerId, fl::AdSize::Banner(),
                                      fl::AdPosition::Bottom);
      fl::BannerView* raw = b.get();
      a.load = [raw] { raw->LoadAd(fl::AdRequest::Builder().Build()); };
      a.machine = b;
      break;
    }
    case Kind::Interstitial: {
      auto i = fl::InterstitialAd::Create(*w.net, MobileAds::kSampleInterstitialId);
      fl::InterstitialAd* raw = i.get();
      a.load = [raw] { raw->LoadAd(fl::AdRequest::Builder().Build()); };
      a.machine = i;
      break;
    }
    case Kind::RewardedVideo: {
      // The SDK's own lives as long as the network; this one is the game's, and can go first.
      auto v = std::make_shared<fl::RewardBasedVideoAd>(*w.net);
      fl::RewardBasedVideoAd* raw = v.get();
      a.load = [raw] { raw->LoadAd(fl::AdRequest::Builder().Build(), MobileAds::kSampleRewardedId); };
      a.machine = v;
      break;
    }
  }
  auto heard = a.heard;
  a.machine->OnAdLoaded += [heard](fl::AdObject*, const fl::AdEventArgs&) { heard->push_back("loaded"); };
  a.machine->OnAdFailedToLoad +=
      [heard](fl::AdObject*, const fl::AdFailedToLoadEventArgs&) { heard->push_back("failed"); };
  return a;
}

// Loads, loaded answers and refusals the network has counted for a kind.
struct Counted {
  int requests, loads, failures;
};
Counted CountedFor(Kind kind, const fl::AdCounters& c) {
  switch (kind) {
    case Kind::Banner:
      return {c.bannerRequests, c.bannerLoads, c.bannerFailures};
    case Kind::Interstitial:
      return {c.interstitialRequests, c.interstitialLoads, c.interstitialFailures};
    case Kind::RewardedVideo:
      return {c.rewardedRequests, c.rewardedLoads, c.rewardedFailures};
  }
  return {};
}

class AdLoadMachineTest : public ::testing::TestWithParam<Kind> {};

TEST_P(AdLoadMachineTest, AnAnswerThatComesAfterItsAdIsGoneDoesNothing) {
  // A refusal is delivered the same way as an ad: neither may reach a freed object.
  for (bool initialise : {true, false}) {
    SCOPED_TRACE(initialise ? "the answer is an ad" : "the answer is a refusal");
    fltest::AdWorld w;
    if (initialise) w.net->Mobile().Initialize(MobileAds::kSampleAppId);
    Ad a = Make(GetParam(), w);
    a.load();
    EXPECT_EQ(a.machine->State(), fl::AdLoadState::Loading);
    ASSERT_EQ(w.net->PendingEvents(), 1u);
    auto heard = a.heard;
    a.machine.reset();
    a.load = nullptr;

    w.RealSeconds(1);
    EXPECT_EQ(w.net->PendingEvents(), 0u) << "the answer was taken off the queue";
    EXPECT_TRUE(heard->empty());
    const Counted c = CountedFor(GetParam(), w.net->Counters());
    EXPECT_EQ(c.requests, 1);
    EXPECT_EQ(c.loads, 0);
    EXPECT_EQ(c.failures, 0);
    EXPECT_TRUE(w.overlays.empty());
  }
}

TEST_P(AdLoadMachineTest, ANewerLoadMakesTheOlderAnswerStale) {
  fltest::AdWorld w;
  w.net->Mobile().Initialize(MobileAds::kSampleAppId);
  Ad a = Make(GetParam(), w);
  a.load();
  w.RealSeconds(0.25);
  a.load();
  w.RealSeconds(0.3);
  EXPECT_TRUE(a.heard->empty()) << "the first answer is stale";
  EXPECT_EQ(a.machine->State(), fl::AdLoadState::Loading);
  w.RealSeconds(0.3);
  EXPECT_EQ(*a.heard, std::vector<std::string>{"loaded"});
  EXPECT_EQ(a.machine->State(), fl::AdLoadState::Loaded);
  const Counted c = CountedFor(GetParam(), w.net->Counters());
  EXPECT_EQ(c.requests, 2);
  EXPECT_EQ(c.loads, 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, AdLoadMachineTest,
                         ::testing::Values(Kind::Banner, Kind::Interstitial, Kind::RewardedVideo),
                         [](const auto& info) { return std::string(KindName(info.param)); });

TEST(AdLoadMachineTest, AHandlerLettingGoOfItsAdKeepsItForTheRestOfTheDelivery) {
  // Banners and interstitials belong to whoever holds them; the game drops one from its loaded
  // handler when it no longer wants it, and the handlers after that one still hear of the load.
  for (Kind kind : {Kind::Banner, Kind::Interstitial}) {
    SCOPED_TRACE(KindName(kind));
    fltest::AdWorld w;
    w.net->Mobile().Initialize(MobileAds::kSampleAppId);
    Ad a = Make(kind, w);
    std::weak_ptr<fl::AdLoadMachine> watch = a.machine;
    std::string kindSeen;
    a.machine->OnAdLoaded += [&a](fl::AdObject*, const fl::AdEventArgs&) {
      a.machine.reset();
      a.load = nullptr;
    };
    a.machine->OnAdLoaded +=
        [&kindSeen](fl::AdObject* sender, const fl::AdEventArgs&) { kindSeen = sender->Kind(); };
    a.load();
    w.RealSeconds(0.6);
    EXPECT_EQ(*a.heard, std::vector<std::string>{"loaded"});
    EXPECT_EQ(kindSeen, kind == Kind::Banner ? "banner" : "interstitial");
    EXPECT_TRUE(watch.expired()) << "it goes once the delivery is over";
  }
}

TEST(AdLoadMachineTest, ARewardedVideoGoneWhileOnScreenHearsNothingOfItsClose) {
  fl::AdSettings s = fltest::AdWorld::Quick();
  s.videoSeconds = 1;
  fltest::AdWorld w(s);
  w.net->Mobile().Initialize(MobileAds::kSampleAppId);
  auto video = std::make_unique<fl::RewardBasedVideoAd>(*w.net);
  std::vector<std::string> heard;
  video->OnAdRewarded += [&heard](fl::AdObject*, const fl::Reward&) { heard.push_back("rewarded"); };
  video->OnAdClosed += [&heard](fl::AdObject*, const fl::AdEventArgs&) { heard.push_back("closed"); };
  video->LoadAd(fl::AdRequest::Builder().Build(), MobileAds::kSampleRewardedId);
  w.RealSeconds(0.6);
  ASSERT_TRUE(video->IsLoaded());
  video->Show();
  ASSERT_TRUE(w.net->ScreenShowing());
  video.reset();

  w.RealSeconds(1.5);  // the countdown runs out on screen
  w.net->CloseScreenOrNext();
  w.t.Frames(2);
  EXPECT_FALSE(w.net->ScreenShowing());
  EXPECT_FALSE(w.t->Paused()) << "the screen still gives the game clock back";
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(w.net->Counters().rewardsGranted, 0);
  EXPECT_EQ(w.net->PendingEvents(), 0u);
}

}  // namespace
