// The mobile ads SDK stand-in as the game sees it: answers after a latency of real time on the
// main thread, refusals with a message, the full-screen interstitial that stops the game clock
// until it is closed, and the rewarded video's countdown.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/input/Input.h"
#include "platform/input/InputTimeline.h"
#include "platform/services/BannerView.h"
#include "platform/services/InterstitialAd.h"
#include "platform/services/RewardBasedVideoAd.h"
#include "support/AdTestSupport.h"

namespace {

using fl::AdFill;
using fl::MobileAds;

// Each event has its own count instead of a flag, so a test can tell one delivery from two. The
// handlers write here through a reference, so a Heard has to outlive the deliveries it listens to.
struct Heard {
  int loaded = 0, failed = 0, opening = 0, closed = 0, leaving = 0;
  std::string message;
  // Starts below zero, so a load that was never heard fails the lower latency bound instead of
  // passing as a very fast one.
  double loadedAt = -1;
};

// The handlers are attached before the ad is returned, so nothing a later LoadAd or Show raises
// can be missed. They capture the caller's Heard by reference and the runtime by pointer, and both
// must still exist when an event arrives.
std::shared_ptr<fl::InterstitialAd> MakeInterstitial(
    fltest::AdWorld& w, Heard& h, const std::string& id = MobileAds::kSampleInterstitialId) {
  auto ad = fl::InterstitialAd::Create(*w.net, id);
  fl::Runtime* rt = &w.t.rt();
  ad->OnAdLoaded += [&h, rt](fl::AdObject*, const fl::AdEventArgs&) {
    ++h.loaded;
    // Reads the real clock at the moment of delivery, not of the request. The latency test
    // compares this reading directly with its bounds, which counts the request as made at time
    // zero.
    h.loadedAt = rt->RealTime();
  };
  ad->OnAdFailedToLoad += [&h](fl::AdObject*, const fl::AdFailedToLoadEventArgs& a) {
    ++h.failed;
    h.message = a.message;
  };
  ad->OnAdOpening += [&h](fl::AdObject*, const fl::AdEventArgs&) { ++h.opening; };
  ad->OnAdClosed += [&h](fl::AdObject*, const fl::AdEventArgs&) { ++h.closed; };
  ad->OnAdLeavingApplication += [&h](fl::AdObject*, const fl::AdEventArgs&) { ++h.leaving; };
  return ad;
}

TEST(AdNetworkTest, AnInterstitialLoadsAfterALatencyAndSaysSoLater) {
  fltest::AdWorld w(fl::AdSettings{});  // the real 0.3 to 0.8 s spread
  w.net->Mobile().Initialize(MobileAds::kSampleAppId);
  Heard h;
  auto ad = MakeInterstitial(w, h);
  ad->LoadAd(fl::AdRequest::Builder().Build());
  // One frame is about 0.017 s, far short of the shortest latency of 0.3 s.
  w.t.Frames(1);
  EXPECT_EQ(h.loaded, 0) << "the answer never comes in the frame of the request";
  EXPECT_EQ(ad->State(), fl::AdLoadState::Loading);
  w.RealSeconds(1.0);
  ASSERT_EQ(h.loaded, 1);
  EXPECT_TRUE(ad->IsLoaded());
  EXPECT_GE(h.loadedAt, 0.3 - 1e-9);
  // Answers are seen at frame steps, so one due at 0.8 s may be heard a frame later, at about
  // 0.817 s. The 1e-9 on both bounds absorbs rounding in the summed frame times.
  EXPECT_LE(h.loadedAt, 0.8 + 1.0 / 60 + 1e-9);
  EXPECT_EQ(w.net->Counters().interstitialRequests, 1);
  EXPECT_EQ(w.net->Counters().interstitialLoads, 1);
}

// The first two runtimes get equal settings and the third differs in its seed alone, so a
// difference in latencies can come from nothing else in the settings.
TEST(AdNetworkTest, TheSameSeedGivesTheSameLatencies) {
  fltest::EngineTestRuntime a, b, c;
  fl::AdSettings s;
  auto& na = fl::AddAdModule(a.rt(), s);
  auto& nb = fl::AddAdModule(b.rt(), s);
  s.seed = 99;
  auto& nc = fl::AddAdModule(c.rt(), s);
  bool allSame = true;
  for (int i = 0; i < 5; ++i) {
    double x = na.NextLatency();
    // Exact equality of doubles is meant here: the same seed must give the same sequence bit for
    // bit, not merely close values.
    EXPECT_EQ(x, nb.NextLatency());
    // Turns false at the first draw that differs and stays false. One chance match between the two
    // seeds therefore does no harm; all five draws would have to agree to fail the test.
    allSame = allSame && x == nc.NextLatency();
    EXPECT_GE(x, 0.3);
    EXPECT_LE(x, 0.8);
  }
  EXPECT_FALSE(allSame);
}

struct FailureCase {
  // Becomes the suffix of the generated test's name, so it must be unique among the cases and hold
  // nothing but letters, digits and underscores.
  const char* name;
  bool initialise;
  std::string adUnitId;
  AdFill fill;
  // Just the beginning of the expected message, so the wording after it can change without
  // touching the cases.
  std::string messageStart;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FailureCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name << " (ad unit \"" << c.adUnitId << "\", " << fl::AdFillName(c.fill)
      << (c.initialise ? "" : ", not initialised") << ")";
}

class AdNetworkFailureTest : public ::testing::TestWithParam<FailureCase> {};

// Loads all three kinds of ad under one condition. The interstitial's message is checked against
// the expected start and the other two against the interstitial's, so a single expectation per
// case covers all three.
TEST_P(AdNetworkFailureTest, ALoadThatCannotFillFailsWithAMessage) {
  const FailureCase& c = GetParam();
  fltest::AdWorld w;
  w.net->SetFill(c.fill);
  if (c.initialise) w.net->Mobile().Initialize(MobileAds::kSampleAppId);
  Heard h;
  // A malformed id still gives an ad object; the refusal arrives later as an event from the load.
  auto ad = MakeInterstitial(w, h, c.adUnitId);
  ad->LoadAd(fl::AdRequest::Builder().Build());
  // The banner and the rewarded video are refused for the same reason.
  auto banner = fl::BannerView::Create(*w.net, c.adUnitId, fl::AdSize::Banner(), fl::AdPosition::Top);
  std::string bannerMessage;
  banner->OnAdFailedToLoad +=
      [&](fl::AdObject*, const fl::AdFailedToLoadEventArgs& a) { bannerMessage = a.message; };
  banner->LoadAd(fl::AdRequest::Builder().Build());
  auto& video = w.net->Mobile().RewardBasedVideo();
  std::string videoMessage;
  video.OnAdFailedToLoad +=
      [&](fl::AdObject*, const fl::AdFailedToLoadEventArgs& a) { videoMessage = a.message; };
  video.LoadAd(fl::AdRequest::Builder().Build(), c.adUnitId);

  w.RealSeconds(1.0);
  EXPECT_EQ(h.loaded, 0);
  ASSERT_EQ(h.failed, 1);
  // rfind with position 0 can match at the very start and nowhere else, so a result of 0 means
  // "begins with" and a mismatch gives npos.
  EXPECT_EQ(h.message.rfind(c.messageStart, 0), 0u) << h.message;
  EXPECT_EQ(ad->State(), fl::AdLoadState::Failed);
  EXPECT_FALSE(ad->IsLoaded());
  EXPECT_EQ(bannerMessage, h.message);
  EXPECT_EQ(videoMessage, h.message);
  EXPECT_TRUE(w.overlays.empty()) << "a refused banner draws nothing";
}

// The first five cases are initialised and set to fill, so the id alone can cause the refusal:
// empty, "~" in place of "/", one digit short, another prefix, a letter among the digits. The last
// three use a good id and change the fill mode or leave out the initialisation.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdNetworkFailureTest,
    ::testing::Values(
        FailureCase{"Empty", true, "", AdFill::Fill, "Invalid request"},
        FailureCase{"AppIdForm", true, "ad-pub-3000000000000000~2000000002", AdFill::Fill, "Invalid request"},
        FailureCase{"ShortDigits", true, "ad-pub-300000000000000/2000000002", AdFill::Fill,
                    "Invalid request"},
        FailureCase{"OtherPrefix", true, "xx-pub-3000000000000000/2000000002", AdFill::Fill,
                    "Invalid request"},
        FailureCase{"Letters", true, "ad-pub-30000000000000x0/2000000002", AdFill::Fill, "Invalid request"},
        FailureCase{"NoFill", true, MobileAds::kSampleInterstitialId, AdFill::NoFill, "No fill"},
        FailureCase{"Offline", true, MobileAds::kSampleInterstitialId, AdFill::Offline, "Network error"},
        FailureCase{"NotInitialised", false, MobileAds::kSampleInterstitialId, AdFill::Fill,
                    "Internal error"}),
    [](const auto& info) { return std::string(info.param.name); });

// The id passed first has the "/" of an ad unit id. The second call shows that a refused id does
// not lock the SDK: a good one afterwards still turns it on.
TEST(AdNetworkTest, AnAppIdOfTheWrongFormLeavesTheSdkOff) {
  fltest::AdWorld w;
  w.net->Mobile().Initialize("ad-pub-3000000000000000/1000000000");
  EXPECT_FALSE(w.net->Mobile().Initialized());
  // Looks at the last log line, so the warning has to be the latest thing logged when Initialize
  // returns.
  EXPECT_EQ(w.t->Log().Lines().back().level, fl::LogLevel::Warning);
  w.net->Mobile().Initialize(MobileAds::kSampleAppId);
  EXPECT_TRUE(w.net->Mobile().Initialized());
}

TEST(AdNetworkTest, FillModesReadFromTheirNames) {
  for (AdFill f : {AdFill::Fill, AdFill::NoFill, AdFill::Offline}) {
    // For Fill the comparison below holds from the start, so in that round it is the returned true
    // that proves the name was read.
    AdFill back = AdFill::Fill;
    ASSERT_TRUE(fl::AdFillFromName(fl::AdFillName(f), back));
    EXPECT_EQ(back, f);
  }
  // Starts at a value other than Fill, so a failed read that reset its output to the first mode
  // would be noticed.
  AdFill unchanged = AdFill::NoFill;
  EXPECT_FALSE(fl::AdFillFromName("online", unchanged));
  EXPECT_EQ(unchanged, AdFill::NoFill);
}

// --- The interstitial on screen ----------------------------------------------------------------

enum class CloseBy { Button, Escape, Timeline, Itself };

// The names double as test name suffixes. The switch has no default, which lets a compiler warn
// when a new way of closing is added without a name.
const char* CloseByName(CloseBy by) {
  switch (by) {
    case CloseBy::Button:
      return "Button";
    case CloseBy::Escape:
      return "Escape";
    case CloseBy::Timeline:
      return "Timeline";
    case CloseBy::Itself:
      return "Itself";
  }
  return "Unknown";
}
void PrintTo(CloseBy by, std::ostream* os) { *os << CloseByName(by); }

class InterstitialScreenTest : public ::testing::TestWithParam<CloseBy> {};

// Every way of closing shares the same set-up and the same final checks; the switch in the middle
// is where they differ. A new way needs a case there, a name in CloseByName and an entry in the
// suite's values.
TEST_P(InterstitialScreenTest, ItCoversTheWindowAndStopsTheGameClockUntilClosed) {
  fl::AdSettings s = fltest::AdWorld::Quick();
  // Set for this one way, so that in the others a closed screen can be credited to the button, the
  // key or the timeline.
  if (GetParam() == CloseBy::Itself) s.autoCloseSeconds = 1.0;
  fltest::AdWorld w(s);
  fl::InputTimeline timeline;
  // Registered up front so that the timeline can take the "ad" entry loaded further down.
  fl::AddAdTimelineEvents(timeline);
  w.net->Mobile().Initialize(MobileAds::kSampleAppId);
  Heard h;
  auto ad = MakeInterstitial(w, h);
  ad->LoadAd(fl::AdRequest::Builder().Build());
  w.RealSeconds(0.6);
  ASSERT_TRUE(ad->IsLoaded());

  ad->Show();
  // Taken right after Show, so the later comparison catches any game time that passes while the
  // screen is up.
  const double frozenAt = w.t->Time();
  EXPECT_TRUE(w.t->Paused());
  EXPECT_FALSE(ad->IsLoaded()) << "a shown interstitial is used up";
  ASSERT_EQ(w.overlays.size(), 1u);
  EXPECT_TRUE(w.overlays[0]->OverlayIsModal());
  fltest::RecordingCanvas canvas = w.Draw();
  // The escaped bytes are an em dash in UTF-8. The space after the last one also ends the hex
  // escape, which would otherwise swallow any hex digits that followed.
  EXPECT_TRUE(canvas.Drew("ADVERTISEMENT \xE2\x80\x94 test placeholder"));
  EXPECT_TRUE(canvas.Drew(MobileAds::kSampleInterstitialId));
  EXPECT_TRUE(canvas.Drew("X"));
  // 59 frames at 60 a second are about 0.983 s, so even the interstitial that closes itself after
  // 1.0 s must still be up for the checks below.
  w.t.Frames(59);  // just under a second of real time
  EXPECT_EQ(h.opening, 1);
  EXPECT_EQ(h.closed, 0);
  EXPECT_DOUBLE_EQ(w.t->Time(), frozenAt);
  EXPECT_TRUE(w.net->ScreenShowing());

  switch (GetParam()) {
    case CloseBy::Button: {
      fl::PixelRect x = fl::AdScreenOverlay::CloseButton(1280, 720);
      // Presses the centre of the button, so the test does not depend on how its edges are
      // counted.
      EXPECT_TRUE(w.overlays[0]->OverlayPress(x.x + x.w / 2, x.y + x.h / 2));
      break;
    }
    case CloseBy::Escape:
      // The key is queued, not handled here; it takes effect in the frames run after the switch.
      w.t->GetInput().QueueKey(fl::KeyCode::Escape, true);
      break;
    case CloseBy::Timeline: {
      std::string error;
      // An entry at time 0 is due at once. That matters because the game clock is stopped, and an
      // entry set for later than the frozen time would not come due.
      ASSERT_TRUE(timeline.LoadText("{\"t\":0,\"ad\":\"close\"}", "test", error)) << error;
      timeline.ApplyDue(w.t.rt(), w.t->Time());
      break;
    }
    case CloseBy::Itself:
      break;  // the sixtieth frame ends the second
  }
  // Two frames leave room for the queued key and for the closed event. For the automatic close
  // they bring the total to 61 frames, about 1.017 s, just past its limit.
  w.t.Frames(2);
  EXPECT_FALSE(w.t->Paused());
  EXPECT_TRUE(w.overlays.empty());
  EXPECT_EQ(h.closed, 1);
  EXPECT_EQ(h.leaving, 0);
  // Being unpaused is not proof that the clock runs, so one more frame is needed to see the time
  // move on.
  w.t.Frames(1);
  EXPECT_GT(w.t->Time(), frozenAt);
}

INSTANTIATE_TEST_SUITE_P(Ways, InterstitialScreenTest,
                         ::testing::Values(CloseBy::Button, CloseBy::Escape, CloseBy::Timeline,
                                           CloseBy::Itself),
                         [](const auto& info) { return std::string(CloseByName(info.param)); });

TEST(AdNetworkTest, WithoutAutoCloseTheInterstitialWaitsForThePlayer) {
  fltest::AdWorld w;
  w.net->Mobile().Initialize(MobileAds::kSampleAppId);
  Heard h;
  auto ad = MakeInterstitial(w, h);
  ad->LoadAd(fl::AdRequest::Builder().Build());
  w.RealSeconds(0.6);
  ad->Show();
  w.RealSeconds(5);
  EXPECT_TRUE(w.net->ScreenShowing());
  // A press on the advertisement itself takes the player to the advertiser; it stays up.
  EXPECT_TRUE(w.overlays[0]->OverlayPress(640, 360));
  // Gives the leaving event a frame in which to be delivered.
  w.t.Frames(1);
  EXPECT_EQ(h.leaving, 1);
  EXPECT_TRUE(w.t->Paused());
}

TEST(AdNetworkTest, ATimelineCloseWithNothingOnScreenClosesTheNextAdvertisement) {
  fltest::AdWorld w;
  w.net->Mobile().Initialize(MobileAds::kSampleAppId);
  // Called before any ad exists. The request is kept and used up by the next Show, so a timeline
  // entry that comes slightly early still closes its advertisement.
  w.net->CloseScreenOrNext();
  Heard h;
  auto ad = MakeInterstitial(w, h);
  ad->LoadAd(fl::AdRequest::Builder().Build());
  w.RealSeconds(0.6);
  ad->Show();
  w.t.Frames(1);
  EXPECT_EQ(h.opening, 1);
  EXPECT_EQ(h.closed, 1);
  EXPECT_FALSE(w.t->Paused());
}

TEST(AdNetworkTest, AnUnloadedInterstitialShowsNothing) {
  fltest::AdWorld w;
  w.net->Mobile().Initialize(MobileAds::kSampleAppId);
  Heard h;
  auto ad = MakeInterstitial(w, h);
  ad->Show();  // never loaded
  ad->LoadAd(fl::AdRequest::Builder().Build());
  ad->Show();  // still loading
  // Events can arrive a frame after their cause, so these frames give a wrongly raised opening the
  // chance to show up.
  w.t.Frames(2);
  EXPECT_FALSE(w.net->ScreenShowing());
  EXPECT_FALSE(w.t->Paused());
  EXPECT_EQ(h.opening, 0);
  EXPECT_EQ(w.net->Counters().interstitialShows, 0);
}

TEST(AdNetworkTest, AnInterstitialDestroyedOnScreenStaysUntilClosedAndReportsIt) {
  fltest::AdWorld w;
  w.net->Mobile().Initialize(MobileAds::kSampleAppId);
  Heard h;
  auto ad = MakeInterstitial(w, h);
  ad->LoadAd(fl::AdRequest::Builder().Build());
  w.RealSeconds(0.6);
  ad->Show();
  // Destroy gives up the game's hold on the ad but does not take the screen down.
  ad->Destroy();
  ad.reset();  // the game lets go of it at once and asks for the next one
  w.t.Frames(1);
  EXPECT_TRUE(w.net->ScreenShowing());
  EXPECT_EQ(h.opening, 1);
  w.net->CloseScreenOrNext();
  // The closed event is still heard although the test dropped its pointer, so the ad's handlers
  // have to last until the screen is closed.
  w.t.Frames(1);
  EXPECT_EQ(h.closed, 1);
  EXPECT_FALSE(w.t->Paused());
}

// The pointer is kept to the end of the test, so the answer is dropped because of Destroy and not
// because the object has gone.
TEST(AdNetworkTest, ALoadAnswerForADestroyedInterstitialIsDropped) {
  fltest::AdWorld w;
  w.net->Mobile().Initialize(MobileAds::kSampleAppId);
  Heard h;
  auto ad = MakeInterstitial(w, h);
  ad->LoadAd(fl::AdRequest::Builder().Build());
  ad->Destroy();
  w.RealSeconds(1);
  EXPECT_EQ(h.loaded + h.failed, 0);
  EXPECT_FALSE(ad->IsLoaded());
}

// --- The rewarded video ------------------------------------------------------------------------

struct VideoHeard {
  // One list for all events, because the tests check their sequence, which separate counts could
  // not show.
  std::vector<std::string> order;
  fl::Reward reward;
};

// Call it before LoadAd, or "loaded" will be missing from the order. Failures and leaving the
// application are not listened to and leave no entry.
void Listen(fl::RewardBasedVideoAd& v, VideoHeard& h) {
  v.OnAdLoaded += [&h](fl::AdObject*, const fl::AdEventArgs&) { h.order.push_back("loaded"); };
  v.OnAdOpening += [&h](fl::AdObject*, const fl::AdEventArgs&) { h.order.push_back("opening"); };
  v.OnAdStarted += [&h](fl::AdObject*, const fl::AdEventArgs&) { h.order.push_back("started"); };
  v.OnAdRewarded += [&h](fl::AdObject*, const fl::Reward& r) {
    h.order.push_back("rewarded");
    h.reward = r;
  };
  v.OnAdClosed += [&h](fl::AdObject*, const fl::AdEventArgs&) { h.order.push_back("closed"); };
}

TEST(AdNetworkTest, ARewardedVideoCountsDownRewardsAndThenWaitsToBeClosed) {
  fl::AdSettings s = fltest::AdWorld::Quick();
  s.videoSeconds = 3;
  s.rewardType = "gems";
  s.rewardAmount = 2.5;
  fltest::AdWorld w(s);
  w.net->Mobile().Initialize(MobileAds::kSampleAppId);
  auto& video = w.net->Mobile().RewardBasedVideo();
  VideoHeard h;
  Listen(video, h);
  video.LoadAd(fl::AdRequest::Builder().Build(), MobileAds::kSampleRewardedId);
  w.RealSeconds(0.6);
  ASSERT_TRUE(video.IsLoaded());
  video.Show();
  EXPECT_FALSE(video.IsLoaded()) << "a shown video is used up";
  EXPECT_TRUE(w.t->Paused());
  w.RealSeconds(1.5);
  // Half of the 3 s video has run; the remaining 1.5 s are shown as a whole number of seconds, 2.
  EXPECT_TRUE(w.Draw().Drew("Reward in 2 s"));
  EXPECT_TRUE(h.order.size() == 3u) << "no reward before the end";
  // Together with the earlier wait this makes 3.1 s, just past the end of the video.
  w.RealSeconds(1.6);
  EXPECT_EQ(h.order, (std::vector<std::string>{"loaded", "opening", "started", "rewarded"}));
  EXPECT_EQ(h.reward.type, "gems");
  EXPECT_EQ(h.reward.amount, 2.5);
  EXPECT_TRUE(w.net->ScreenShowing()) << "the player closes it";
  w.t->GetInput().QueueKey(fl::KeyCode::Escape, true);
  w.t.Frames(2);
  EXPECT_EQ(h.order.back(), "closed");
  EXPECT_FALSE(w.t->Paused());
}

TEST(AdNetworkTest, ClosingARewardedVideoEarlyForfeitsTheReward) {
  fl::AdSettings s = fltest::AdWorld::Quick();
  s.autoCloseSeconds = 1;  // only once seen to the end
  fltest::AdWorld w(s);
  w.net->Mobile().Initialize(MobileAds::kSampleAppId);
  auto& video = w.net->Mobile().RewardBasedVideo();
  VideoHeard h;
  Listen(video, h);
  video.LoadAd(fl::AdRequest::Builder().Build(), MobileAds::kSampleRewardedId);
  w.RealSeconds(0.6);
  video.Show();
  // Twice the automatic close time, yet before the end of the video.
  w.RealSeconds(2);
  EXPECT_TRUE(w.net->ScreenShowing()) << "the automatic close waits for the end of the video";
  w.net->CloseScreenOrNext();
  // Waits long enough for a reward that was merely late to turn up in the order or the counter.
  w.RealSeconds(6);
  EXPECT_EQ(h.order, (std::vector<std::string>{"loaded", "opening", "started", "closed"}));
  EXPECT_EQ(w.net->Counters().rewardsGranted, 0);
}

TEST(AdNetworkTest, TheDumpCountsLoadsAndShows) {
  fl::AdSettings s = fltest::AdWorld::Quick();
  s.autoCloseSeconds = 1;
  fltest::AdWorld w(s);
  w.net->Mobile().Initialize(MobileAds::kSampleAppId);
  Heard h;
  auto ad = MakeInterstitial(w, h);
  ad->LoadAd(fl::AdRequest::Builder().Build());
  w.RealSeconds(0.6);
  ad->Show();
  // Longer than the 1 s automatic close, so the screen is gone and its entry in the dump is null.
  w.RealSeconds(2);
  fl::Json state = w.t->StateProviders().at("AdNetwork")();
  EXPECT_EQ(state["interstitial"]["requests"], 1);
  EXPECT_EQ(state["interstitial"]["loads"], 1);
  EXPECT_EQ(state["interstitial"]["shows"], 1);
  EXPECT_EQ(state["fill"], "fill");
  EXPECT_TRUE(state["screen"].is_null());
}

}  // namespace
