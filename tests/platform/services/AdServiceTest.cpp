// The second advertising service stand-in: placements fill after start-up, their content has a
// kind, show-ad content plays a video and reports how it ended, and placements fill again.

#include <gtest/gtest.h>

#include <optional>

#include "platform/services/AdService.h"
#include "support/AdTestSupport.h"

namespace {

// One placement of each kind the tests need. The 2 s video and 1 s retry are short enough to wait
// out, and the waits below are worked out from them.
fl::AdSettings Settings() {
  fl::AdSettings s = fltest::AdWorld::Quick();
  s.videoSeconds = 2;
  s.placements = {{"rewardedVideo", fl::PlacementContentKind::ShowAd},
                  {"promo", fl::PlacementContentKind::Promo}};
  s.placementRetrySeconds = 1;
  return s;
}

TEST(AdServiceTest, PlacementsFillAfterStartUpAndShowAVideo) {
  fltest::AdWorld w(Settings());
  fl::AdService& svc = w.net->Service();
  svc.Initialize("1000000", true);
  EXPECT_FALSE(svc.IsReady("rewardedVideo"));
  w.RealSeconds(0.6);
  EXPECT_TRUE(svc.IsInitialized());
  EXPECT_FALSE(svc.IsReady("rewardedVideo")) << "the content comes one answer after start-up";
  // Start-up and content each take one answer. Both are in after 1.1 s, which the tests below wait
  // in one go.
  w.RealSeconds(0.5);
  ASSERT_TRUE(svc.IsReady("rewardedVideo"));
  EXPECT_FALSE(svc.IsReady("nosuchplacement"));
  EXPECT_EQ(svc.GetPlacementContent("nosuchplacement"), nullptr);

  fl::PlacementContent* content = svc.GetPlacementContent("rewardedVideo");
  ASSERT_NE(content, nullptr);
  EXPECT_TRUE(content->IsShowAd());
  // Starts empty, which tells "not reported yet" apart from every result, including a failure.
  std::optional<fl::ShowResult> result;
  content->Show([&](fl::ShowResult r) { result = r; });
  EXPECT_TRUE(w.t->Paused());
  EXPECT_FALSE(svc.IsReady("rewardedVideo"));
  EXPECT_TRUE(w.Draw().Drew("test mode"));
  // Just past the 2 s video, so the close that follows counts as Finished.
  w.RealSeconds(2.1);
  EXPECT_FALSE(result) << "it waits for the player to close it";
  w.net->CloseScreenOrNext();
  w.t.Frames(1);
  EXPECT_EQ(result, fl::ShowResult::Finished);
  w.RealSeconds(0.6);
  EXPECT_TRUE(svc.IsReady("rewardedVideo")) << "filled again for the next show";
}

TEST(AdServiceTest, AVideoClosedEarlyIsSkipped) {
  fltest::AdWorld w(Settings());
  w.net->Service().Initialize("1000000", false);
  w.RealSeconds(1.1);
  std::optional<fl::ShowResult> result;
  w.net->Service().GetPlacementContent("rewardedVideo")->Show([&](fl::ShowResult r) { result = r; });
  // A quarter of the video, so closing now gives Skipped.
  w.RealSeconds(0.5);
  w.net->CloseScreenOrNext();
  w.t.Frames(1);
  EXPECT_EQ(result, fl::ShowResult::Skipped);
}

TEST(AdServiceTest, ContentOfAnotherKindCannotBeShown) {
  fltest::AdWorld w(Settings());
  w.net->Service().Initialize("1000000", false);
  w.RealSeconds(1.1);
  fl::PlacementContent* promo = w.net->Service().GetPlacementContent("promo");
  ASSERT_NE(promo, nullptr);
  EXPECT_EQ(promo->Kind(), fl::PlacementContentKind::Promo);
  EXPECT_FALSE(promo->IsShowAd());
  std::optional<fl::ShowResult> result;
  promo->Show([&](fl::ShowResult r) { result = r; });
  EXPECT_FALSE(w.net->ScreenShowing());
  // The callback is still called when nothing can be shown, within a frame, so a caller waiting
  // for a result is not left hanging.
  w.t.Frames(1);
  EXPECT_EQ(result, fl::ShowResult::Failed);
}

TEST(AdServiceTest, WithoutFillPlacementsStayEmptyAndAskAgainLater) {
  fltest::AdWorld w(Settings());
  w.net->SetFill(fl::AdFill::Offline);
  w.net->Service().Initialize("1000000", false);
  // Covers start-up and at least one retry, all refused. Being offline keeps the placements empty
  // but does not stop the service from starting.
  w.RealSeconds(3);
  EXPECT_TRUE(w.net->Service().IsInitialized());
  EXPECT_FALSE(w.net->Service().IsReady("rewardedVideo"));
  w.net->SetFill(fl::AdFill::Fill);
  // Enough for the 1 s retry wait and the answer after it, with no new Initialize.
  w.RealSeconds(2);
  EXPECT_TRUE(w.net->Service().IsReady("rewardedVideo"));
}

TEST(AdServiceTest, AGameIdThatIsNotOneLeavesTheServiceOff) {
  // Empty, letters, digits with a space, and 17 digits. Each id gets a fresh world, so the warning
  // checked last belongs to that id.
  for (const char* id : {"", "abc", "12 34", "12345678901234567"}) {
    fltest::AdWorld w(Settings());
    w.net->Service().Initialize(id, false);
    w.RealSeconds(2);
    EXPECT_FALSE(w.net->Service().IsInitialized()) << id;
    EXPECT_FALSE(w.net->Service().IsReady("rewardedVideo")) << id;
    EXPECT_EQ(w.t->Log().Lines().back().level, fl::LogLevel::Warning) << id;
  }
}

}  // namespace
