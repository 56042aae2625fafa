// The ad test hooks and the developer panel that presses them.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ads/AdTestPanel.h"
#include "ads/AdmobManager.h"
#include "ads/AdmobTestCall.h"
#include "platform/input/Input.h"
#include "platform/services/BannerView.h"
#include "platform/services/InterstitialAd.h"
#include "platform/store/KeyValueStore.h"
#include "support/AdTestSupport.h"

namespace {

// Presses the ad hooks by hand against a simulated ad network and reads the outcome from its
// request counters, the log, the key-value store and the list of overlays. Panel() puts the hooks,
// the rewarded placement and the panel on one object and sets the shared hooks pointer, so it has
// to run before a test uses that pointer. Manager() adds the separate object that carries out what
// the hooks ask for; a test that leaves it out sees warnings instead.
class AdmobTestCallTest : public ::testing::Test {
 protected:
  fl::SceneObject* Panel() {
    fl::SceneObject* o = w.t.Build({{"name", "Panel"},
                                    {"components",
                                     {{{"type", "AdmobTestCall"}, {"sceneToLoad", "SandboxNext"}},
                                      {{"type", "RewardedAdsPlacement"}, {"GameId", "1000000"}},
                                      {{"type", "AdTestPanel"}}}}});
    hooks = o->GetComponent<AdmobTestCall>();
    return o;
  }
  AdmobManager* Manager() {
    fl::SceneObject* o =
        w.t.Build({{"name", "AdManager"}, {"components", {{{"type", "AdmobManager"}, {"testAds", true}}}}});
    // This frame lets the manager start, and starting already sends its first interstitial
    // request.
    w.t.Frames(1);
    return o->GetComponent<AdmobManager>();
  }
  fltest::AdWorld w;
  AdmobTestCall* hooks = nullptr;
};

TEST_F(AdmobTestCallTest, ShowInterstitialStillWaitsItsTurn) {
  Panel();
  AdmobManager* m = Manager();
  hooks->ShowInterstitial();
  EXPECT_FALSE(w.t->Store().HasKey("showAd")) << "nothing loaded yet: the hook does nothing";
  // The request sent at the manager's start is filled within this second; no hook has asked for a
  // load.
  w.RealSeconds(1);
  hooks->ShowInterstitial();
  EXPECT_EQ(w.t->Store().GetInt("showAd"), 1) << "a loaded interstitial only counts the opportunity";
  EXPECT_FALSE(w.net->ScreenShowing());
  // With the count at 1, two more calls make three opportunities with an ad loaded, and by then it
  // is on screen.
  hooks->ShowInterstitial();
  hooks->ShowInterstitial();
  EXPECT_TRUE(w.net->ScreenShowing());
  // Showing uses up the loaded ad, and the next one is already on its way while the screen is
  // still up.
  EXPECT_EQ(m->Interstitial()->State(), fl::AdLoadState::Loading);
}

TEST_F(AdmobTestCallTest, HooksForwardToTheManager) {
  Panel();
  AdmobManager* m = Manager();
  hooks->ShowRewardedVideo();
  EXPECT_EQ(w.LogCount("Reward based video ad is not ready yet"), 1u);
  hooks->LoadRewardedBasedVideo();
  EXPECT_EQ(w.net->Counters().rewardedRequests, 1);
  hooks->LoadBanner();
  ASSERT_NE(m->Banner(), nullptr);
  w.RealSeconds(1);
  EXPECT_TRUE(m->Banner()->OnScreen());
  hooks->HideBanner();
  EXPECT_FALSE(m->Banner()->OnScreen());
  hooks->ShowBanner();
  EXPECT_TRUE(m->Banner()->OnScreen());
  hooks->DestroyBanner();
  EXPECT_EQ(m->Banner(), nullptr);
  hooks->LoadInterstitial();
  // One request came from the manager's start, the second from the hook.
  EXPECT_EQ(w.net->Counters().interstitialRequests, 2);
}

TEST_F(AdmobTestCallTest, WithoutAManagerEachHookWritesOneWarning) {
  Panel();
  for (const char* hook : {"LoadInterstitial", "ShowInterstitial", "LoadBanner", "ShowBanner", "HideBanner",
                           "DestroyBanner", "ShowRewardedVideo", "LoadRewardedBasedVideo"}) {
    const std::size_t before = w.t->Log().Lines().size();
    // Calling by name lets one string both pick the hook and be searched for in its warning.
    ASSERT_TRUE(w.t->CallByName(*hooks, hook)) << hook;
    ASSERT_EQ(w.t->Log().Lines().size(), before + 1) << hook;
    EXPECT_EQ(w.t->Log().Lines().back().level, fl::LogLevel::Warning) << hook;
    EXPECT_NE(w.t->Log().Lines().back().text.find(hook), std::string::npos);
  }
  EXPECT_EQ(w.net->Counters().interstitialRequests + w.net->Counters().bannerRequests +
                w.net->Counters().rewardedRequests,
            0);
}

TEST_F(AdmobTestCallTest, SceneLoadLoadsTheNamedScene) {
  Panel();
  hooks->SceneLoad();
  w.t.Frames(1);
  EXPECT_EQ(w.t->ActiveSceneName(), "SandboxNext");
}

TEST_F(AdmobTestCallTest, F9OpensThePanelAndAButtonCallsItsOperation) {
  fl::SceneObject* o = Panel();
  Manager();
  auto* panel = o->GetComponent<AdTestPanel>();
  EXPECT_TRUE(w.overlays.empty());
  w.t->GetInput().QueueKey(fl::KeyCode::F9, true);
  w.t.Frames(1);
  ASSERT_TRUE(panel->IsOpen());
  ASSERT_EQ(w.overlays.size(), 1u);
  EXPECT_TRUE(w.Draw().Drew("ShowRewardedVideo"));

  // The rectangles run parallel to the button names, so the index of a name picks its rectangle;
  // the name has to be in the list.
  auto rects = panel->ButtonRects();
  const auto at =
      std::find(panel->buttons.begin(), panel->buttons.end(), "ShowRewardedVideo") - panel->buttons.begin();
  const fl::PixelRect r = rects[static_cast<std::size_t>(at)];
  EXPECT_TRUE(w.overlays[0]->OverlayPress(r.x + 5, r.y + 5));
  EXPECT_FALSE(w.overlays[0]->OverlayPress(r.x + r.w + 50, r.y + 5)) << "beside the buttons";
  EXPECT_EQ(w.LogCount("Reward based video ad is not ready yet"), 0u) << "called on the next frame";
  w.t.Frames(1);
  EXPECT_EQ(w.LogCount("Reward based video ad is not ready yet"), 1u);

  // The key is let go first so that the next press is a new one, and that press closes the panel.
  w.t->GetInput().QueueKey(fl::KeyCode::F9, false);
  w.t.Frames(1);
  w.t->GetInput().QueueKey(fl::KeyCode::F9, true);
  w.t.Frames(1);
  EXPECT_FALSE(panel->IsOpen());
  EXPECT_TRUE(w.overlays.empty());
}

}  // namespace
