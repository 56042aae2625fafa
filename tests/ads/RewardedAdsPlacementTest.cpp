// The rewarded placement: it starts the video service with the game id, and each ShowAd waits,
// frame by frame, until the placement is ready, with `once` set for the first two seconds.

#include <gtest/gtest.h>

#include "ads/RewardedAdsPlacement.h"
#include "support/AdTestSupport.h"

namespace {

// Three seconds to start the service and three more to fill the placement: six seconds of wait.
fl::AdSettings Slow(fl::PlacementContentKind kind = fl::PlacementContentKind::ShowAd) {
  fl::AdSettings s;
  s.minLatencySeconds = s.maxLatencySeconds = 3;
  s.videoSeconds = 1;
  s.autoCloseSeconds = 1;
  s.placements = {{"rewardedVideo", kind}};
  return s;
}

class RewardedAdsPlacementTest : public ::testing::Test {
 protected:
  explicit RewardedAdsPlacementTest(fl::AdSettings s = Slow()) : w(s) {}
  RewardedAdsPlacement* Make() {
    fl::SceneObject* o = w.t.Build(
        {{"name", "Rewarded"}, {"components", {{{"type", "RewardedAdsPlacement"}, {"GameId", "1234567"}}}}});
    w.t.Frames(1);
    return o->GetComponent<RewardedAdsPlacement>();
  }
  fltest::AdWorld w;
};

TEST_F(RewardedAdsPlacementTest, StartUpInitialisesTheServiceWithTheGameIdOutOfTestMode) {
  RewardedAdsPlacement* p = Make();
  EXPECT_EQ(p->PlacementId(), "rewardedVideo");
  EXPECT_FALSE(p->Once());
  w.t.Seconds(3.1);
  EXPECT_TRUE(w.net->Service().IsInitialized());
  EXPECT_EQ(w.net->Service().GameId(), "1234567");
  EXPECT_FALSE(w.net->Service().TestMode());
}

TEST_F(RewardedAdsPlacementTest, WhenTheVideoIsReadyShowAdShowsItAtOnce) {
  RewardedAdsPlacement* p = Make();
  w.t.Seconds(6.1);
  ASSERT_TRUE(w.net->Service().IsReady("rewardedVideo"));
  p->ShowAd();
  EXPECT_EQ(w.net->Counters().placementShows, 1);
  EXPECT_TRUE(w.net->ScreenShowing());
  EXPECT_FALSE(p->IsInvoking("OffWaring"));
  EXPECT_EQ(w.t->RunningTaskCount(), 0u);
}

TEST_F(RewardedAdsPlacementTest, WaitingPollsEveryFrameAndTheFirstTwoSecondsAreFlagged) {
  RewardedAdsPlacement* p = Make();
  const double asked = w.t->Time();
  p->ShowAd();
  EXPECT_TRUE(p->Once());
  EXPECT_TRUE(p->IsInvoking("OffWaring"));
  w.t.Frames(30);
  // One OffWaring scheduled on each waiting frame so far.
  EXPECT_EQ(w.t->PendingInvokeCount(), 31u);
  while (w.t->Time() < asked + 2.0 - 1e-6) {
    EXPECT_TRUE(p->Once()) << "at " << w.t->Time() - asked;
    w.t.Frames(1);
  }
  EXPECT_FALSE(p->Once());
  EXPECT_EQ(w.t->PendingInvokeCount(), 0u) << "the first OffWaring cancelled every other";
  w.t.Seconds(1);
  EXPECT_EQ(w.t->PendingInvokeCount(), 0u) << "no more once the flag is down";
  EXPECT_EQ(w.t->RunningTaskCount(), 1u) << "still waiting";
  w.t.Seconds(3.2);
  EXPECT_EQ(w.net->Counters().placementShows, 1);
  EXPECT_EQ(w.t->RunningTaskCount(), 0u);
}

TEST_F(RewardedAdsPlacementTest, TwoWaitsEachShowTheVideoWhenItIsReady) {
  RewardedAdsPlacement* p = Make();
  p->ShowAd();
  w.t.Frames(3);
  p->ShowAd();
  EXPECT_EQ(w.t->RunningTaskCount(), 2u);
  w.t.Seconds(6.1);
  // The first to see it ready shows it; the other goes on waiting for the next fill.
  EXPECT_EQ(w.net->Counters().placementShows, 1);
  EXPECT_EQ(w.t->RunningTaskCount(), 1u);
  w.RealSeconds(2.1);  // the one-second video, closed a second after it ended
  EXPECT_FALSE(w.net->ScreenShowing());
  w.t.Seconds(3.1);  // the placement fills again
  EXPECT_EQ(w.net->Counters().placementShows, 2);
  EXPECT_EQ(w.net->Counters().placementShowRequests, 2);
  EXPECT_EQ(w.t->RunningTaskCount(), 0u);
}

class PromoPlacementTest : public RewardedAdsPlacementTest {
 protected:
  PromoPlacementTest() : RewardedAdsPlacementTest(Slow(fl::PlacementContentKind::Promo)) {}
};

TEST_F(PromoPlacementTest, ContentOfAnotherKindIsLeftAloneAndTheWaitEnds) {
  RewardedAdsPlacement* p = Make();
  p->ShowAd();
  w.t.Seconds(6.1);
  EXPECT_EQ(w.t->RunningTaskCount(), 0u);
  EXPECT_FALSE(w.net->ScreenShowing());
  EXPECT_EQ(w.net->Counters().placementShowRequests, 0);
  EXPECT_TRUE(w.net->Service().IsReady("rewardedVideo"));
}

}  // namespace
