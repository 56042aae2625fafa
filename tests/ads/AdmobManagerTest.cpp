// The ad manager: its start-up, the every-third-opportunity rule on the stored key "showAd"
// (also across a restart), the sample identifiers of testAds, the banner requests, the single
// live manager, calls that find no manager, and the log line of each SDK event.

#include <gtest/gtest.h>

#include <string>

#include "ads/AdTestPanel.h"
#include "ads/AdmobManager.h"
#include "platform/core/DataPaths.h"
#include "platform/input/InputTimeline.h"
#include "platform/services/BannerView.h"
#include "platform/services/InterstitialAd.h"
#include "platform/services/RewardBasedVideoAd.h"
#include "platform/store/KeyValueStore.h"
#include "support/AdTestSupport.h"

namespace {

// The app id joins its two numbers with a tilde, the ad unit ids with a slash. The unit ids differ
// only in the last digit, so a comparison shows which kind of ad used which id.
const char* kAppId = "ad-pub-1111111111111111~2222222222";
const char* kBannerId = "ad-pub-1111111111111111/0000000001";
const char* kInterstitialId = "ad-pub-1111111111111111/0000000002";
const char* kRewardedId = "ad-pub-1111111111111111/0000000003";

fl::Json ManagerNode(fl::Json fields = fl::Json::object()) {
  fl::Json c = {{"type", "AdmobManager"},
                {"ANDROID_AppId", kAppId},
                {"ANDROID_BannerId", kBannerId},
                {"ANDROID_InterstitialId", kInterstitialId},
                {"ANDROID_RewardedId", kRewardedId}};
  // Keys in fields replace the defaults of the same name and new keys are added, so a test names
  // only what it changes.
  c.update(fields);
  return {{"name", "AdManager"}, {"components", fl::Json::array({c})}};
}

// GoogleTest builds a new fixture for each test, so every test starts with its own world and
// store.
class AdmobManagerTest : public ::testing::Test {
 protected:
  // Builds the manager and runs the one frame in which it starts. The pointer belongs to the scene
  // object and is good only while that object lives.
  AdmobManager* Make(fl::Json fields = fl::Json::object()) {
    fl::SceneObject* o = w.t.Build(ManagerNode(std::move(fields)));
    w.t.Frames(1);  // start-up
    return o->GetComponent<AdmobManager>();
  }
  // The default of -1 tells a key that was never written from a stored count of 0.
  int ShowAd() { return w.t->Store().GetInt("showAd", -1); }
  fltest::AdWorld w;
};

// Checks what one frame of start-up leaves behind: the instance is set, the app id is handed over
// and a single interstitial is under way, with no banner and no rewarded request.
TEST_F(AdmobManagerTest, StartUpInitialisesAndAsksForAnInterstitialOnly) {
  AdmobManager* m = Make();
  EXPECT_EQ(AdmobManager::instance.Get(), m);
  EXPECT_TRUE(m->Object().KeptAcrossLoads());
  EXPECT_EQ(w.net->Mobile().AppId(), kAppId);
  ASSERT_NE(m->Interstitial(), nullptr);
  EXPECT_EQ(m->Interstitial()->AdUnitId(), kInterstitialId);
  EXPECT_FALSE(m->Interstitial()->LastRequest()->HasOptions());
  EXPECT_EQ(m->Banner(), nullptr);
  EXPECT_EQ(w.net->Counters().rewardedRequests, 0) << "no rewarded video at start-up";
  // The rewarded video is one object shared through the SDK. Exactly one handler per event means
  // that each event will be logged once and not twice.
  const fl::RewardBasedVideoAd& v = w.net->Mobile().RewardBasedVideo();
  for (std::size_t n :
       {v.OnAdLoaded.HandlerCount(), v.OnAdFailedToLoad.HandlerCount(), v.OnAdOpening.HandlerCount(),
        v.OnAdStarted.HandlerCount(), v.OnAdRewarded.HandlerCount(), v.OnAdClosed.HandlerCount(),
        v.OnAdLeavingApplication.HandlerCount()})
    EXPECT_EQ(n, 1u);
  // The answer to a request arrives after some real time, so the log and the ready state are read
  // only after this wait.
  w.RealSeconds(1);
  EXPECT_EQ(w.LogCount("HandleInterstitialLoaded event received"), 1u);
  EXPECT_TRUE(m->IsInterstitialReady());
}

// The designer fields are plain numbers in the scene data: size 3 must arrive as the IAB banner
// and position 5 as bottom right.
TEST_F(AdmobManagerTest, LoadBannerInStartRequestsTheDesignerBanner) {
  AdmobManager* m = Make({{"loadBannerInStart", true}, {"bannerAdsize", 3}, {"bannerAdPosition", 5}});
  ASSERT_NE(m->Banner(), nullptr);
  EXPECT_EQ(m->Banner()->Size(), fl::AdSize::IABBanner());
  EXPECT_EQ(m->Banner()->Position(), fl::AdPosition::BottomRight);
  EXPECT_FALSE(m->Banner()->LastRequest()->HasOptions());
  w.RealSeconds(1);
  EXPECT_EQ(w.LogCount("HandleAdLoaded event received"), 1u);
  EXPECT_EQ(w.overlays.size(), 1u) << "the loaded banner is on screen";
}

// Follows the stored count through two full rounds: 1, 2, then a show that sets it back to 0, and
// the same again.
TEST_F(AdmobManagerTest, EveryThirdOpportunityShowsALoadedInterstitial) {
  AdmobManager* m = Make({{"testAds", true}});
  w.RealSeconds(1);
  ASSERT_TRUE(m->IsInterstitialReady());
  ASSERT_FALSE(w.t->Store().HasKey("showAd"));
  // Kept only to compare addresses. The third call replaces the interstitial, so nothing may be
  // read through this pointer afterwards.
  const fl::InterstitialAd* first = m->Interstitial();

  m->ShowInterstitial();
  EXPECT_EQ(ShowAd(), 1);
  m->ShowInterstitial();
  EXPECT_EQ(ShowAd(), 2);
  // The first two opportunities only count, even though an interstitial is loaded and ready.
  EXPECT_EQ(w.net->Counters().interstitialShows, 0);
  EXPECT_FALSE(w.net->ScreenShowing());

  // The count stands at 2 and an ad is ready, so this call shows it, resets the count and requests
  // the next one: request number two after the one at start-up.
  m->ShowInterstitial();
  EXPECT_EQ(ShowAd(), 0);
  EXPECT_EQ(w.net->Counters().interstitialShows, 1);
  EXPECT_TRUE(w.net->ScreenShowing());
  EXPECT_TRUE(w.t->Paused());
  EXPECT_NE(m->Interstitial(), first) << "the next one is asked for at once";
  EXPECT_EQ(m->Interstitial()->State(), fl::AdLoadState::Loading);
  EXPECT_EQ(w.net->Counters().interstitialRequests, 2);

  // The ad screen is closed before the wait, so the closed event is logged and the second
  // interstitial can finish loading for the next round.
  w.net->CloseScreenOrNext();
  w.RealSeconds(1);
  EXPECT_EQ(w.LogCount("HandleInterstitialOpened event received"), 1u);
  EXPECT_EQ(w.LogCount("HandleInterstitialClosed event received"), 1u);
  // One load from start-up and one from the request made at the show.
  EXPECT_EQ(w.LogCount("HandleInterstitialLoaded event received"), 2u);
  // And the rhythm goes on: two pass, the third shows.
  m->ShowInterstitial();
  m->ShowInterstitial();
  EXPECT_EQ(w.net->Counters().interstitialShows, 1);
  m->ShowInterstitial();
  EXPECT_EQ(w.net->Counters().interstitialShows, 2);
  EXPECT_EQ(ShowAd(), 0);
}

TEST_F(AdmobManagerTest, TheCounterRestsAtTwoWhileNoInterstitialHasLoaded) {
  // Set before the manager is built, because its start-up already sends the first request.
  w.net->SetFill(fl::AdFill::Offline);
  AdmobManager* m = Make();
  w.RealSeconds(1);
  EXPECT_EQ(w.LogCount("HandleInterstitialFailedToLoad event received with message: "
                       "Network error: the ad network cannot be reached"),
            1u);
  // Puts the count where the next call would show an ad, without spending two opportunities on the
  // way.
  w.t->Store().SetInt("showAd", 2);
  // With nothing loaded, the four calls neither show an ad nor move the count: it stays at 2
  // instead of going to 3 or back to 0.
  for (int i = 0; i < 4; ++i) m->ShowInterstitial();
  EXPECT_EQ(ShowAd(), 2);
  EXPECT_EQ(w.net->Counters().interstitialShows, 0);
  EXPECT_EQ(w.net->Counters().interstitialRequests, 1) << "a failed load is never retried on its own";

  w.net->SetFill(fl::AdFill::Fill);
  // A new request has to be made by hand after the failure. As the count waited at 2, the very
  // next opportunity shows the ad.
  m->RequestInterstitial(false);
  w.RealSeconds(1);
  m->ShowInterstitial();
  EXPECT_EQ(ShowAd(), 0);
  EXPECT_EQ(w.net->Counters().interstitialShows, 1);
}

// Two worlds, one after the other, stand for two launches that share a store file in a temporary
// folder.
TEST(AdmobManagerRestartTest, TheCountCarriesOverToTheNextLaunch) {
  const auto folder = fltest::MakeTempDir("ads-restart");
  const auto file = fl::StoreFile(folder);
  {
    fltest::AdWorld first;
    // The store is opened before the manager is built, so that the counting works on the file from
    // the start.
    ASSERT_TRUE(first.t->Store().Open(file));
    first.t.Build(ManagerNode());
    first.t.Frames(1);
    AdmobManager::ShowInterstitialOnInstance(first.t.rt());
    AdmobManager::ShowInterstitialOnInstance(first.t.rt());
    EXPECT_EQ(first.t->Store().GetInt("showAd"), 2);
    ASSERT_TRUE(first.t->Store().Save());  // as the game does when it quits
  }
  // The instance reference is static and outlives the world, so it has to come up empty once the
  // inner scope has destroyed the manager.
  EXPECT_EQ(AdmobManager::instance.Get(), nullptr) << "the manager went with its runtime";
  {
    fltest::AdWorld second;
    ASSERT_TRUE(second.t->Store().Open(file));
    EXPECT_EQ(second.t->Store().GetInt("showAd"), 2);
    second.t.Build(ManagerNode());
    second.t.Frames(1);
    // Without this wait the interstitial would not be loaded yet, and the count would rest at 2
    // instead of returning to 0.
    second.RealSeconds(1);
    AdmobManager::ShowInterstitialOnInstance(second.t.rt());
    EXPECT_EQ(second.t->Store().GetInt("showAd"), 0) << "the third opportunity came in the second launch";
    EXPECT_EQ(second.net->Counters().interstitialShows, 1);
  }
  // With an error code the removal does not throw, so a folder that cannot be deleted does not
  // fail the test.
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

// One row of the table below: the switch and the four ids expected to reach the SDK.
struct IdCase {
  bool testAds;
  std::string app, banner, interstitial, rewarded;
};

// GoogleTest finds this by its name and argument type and uses it to print the row when a case
// fails.
void PrintTo(const IdCase& c, std::ostream* os) {
  *os << "testAds " << (c.testAds ? "on" : "off") << ": app " << c.app << ", banner " << c.banner
      << ", interstitial " << c.interstitial << ", rewarded " << c.rewarded;
}

// Inherits Make and the world from the plain fixture and adds only the parameter.
class AdmobManagerIdTest : public AdmobManagerTest, public ::testing::WithParamInterface<IdCase> {};

// Goes through each kind of request with the switch off and on. Only the request with a size and
// position given as vectors ignores the switch.
TEST_P(AdmobManagerIdTest, TestAdsSwapsInTheSampleIdsExceptForTheCustomBanner) {
  const IdCase& c = GetParam();
  AdmobManager* m = Make({{"testAds", c.testAds}});
  EXPECT_EQ(w.net->Mobile().AppId(), c.app);
  EXPECT_EQ(m->Interstitial()->AdUnitId(), c.interstitial);
  m->RequestBanner();
  EXPECT_EQ(m->Banner()->AdUnitId(), c.banner);
  m->RequestBanner(fl::AdSize::Leaderboard(), fl::AdPosition::Center);
  EXPECT_EQ(m->Banner()->AdUnitId(), c.banner);
  m->RequestBanner(fl::Vector2{320, 50}, fl::Vector2{0, 0});
  EXPECT_EQ(m->Banner()->AdUnitId(), kBannerId) << "the custom request always uses ANDROID_BannerId";
  m->RequestRewardedVideo();
  EXPECT_EQ(w.net->Mobile().RewardBasedVideo().AdUnitId(), c.rewarded);
  EXPECT_FALSE(w.net->Mobile().RewardBasedVideo().LastRequest()->HasOptions());
}

// The last argument names the cases, so the results read TestAds and OwnIds instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(
    Choices, AdmobManagerIdTest,
    ::testing::Values(IdCase{false, kAppId, kBannerId, kInterstitialId, kRewardedId},
                      IdCase{true, fl::MobileAds::kSampleAppId, fl::MobileAds::kSampleBannerId,
                             fl::MobileAds::kSampleInterstitialId, fl::MobileAds::kSampleRewardedId}),
    [](const auto& info) { return std::string(info.param.testAds ? "TestAds" : "OwnIds"); });

// The sample id is a field like the others: with testAds on, a value in the scene data wins over
// the built-in one.
TEST_F(AdmobManagerTest, SampleIdsAreSettingsOfTheManager) {
  const char* mine = "ad-pub-9999999999999999/9999999999";
  AdmobManager* m = Make({{"testAds", true}, {"sampleInterstitialId", mine}});
  EXPECT_EQ(m->Interstitial()->AdUnitId(), mine);
}

// Negative numbers show the difference between cutting and rounding down: -3.9 must become -3, not
// -4. A banner placed by x and y has no named position.
TEST_F(AdmobManagerTest, TheCustomBannerCutsItsNumbersTowardZero) {
  AdmobManager* m = Make();
  m->RequestBanner(fl::Vector2{320.9f, 50.7f}, fl::Vector2{10.5f, -3.9f});
  ASSERT_NE(m->Banner(), nullptr);
  EXPECT_EQ(m->Banner()->Size(), fl::AdSize::Custom(320, 50));
  EXPECT_EQ(m->Banner()->X(), 10);
  EXPECT_EQ(m->Banner()->Y(), -3);
  EXPECT_FALSE(m->Banner()->Position().has_value());
}

TEST_F(AdmobManagerTest, EachDesignerSizeAsksForItsSdkSize) {
  AdmobManager* m = Make();
  const std::pair<int, fl::AdSize> cases[] = {
      {0, fl::AdSize::Banner()},    {1, fl::AdSize::Custom(320, 100)}, {2, fl::AdSize::MediumRectangle()},
      {3, fl::AdSize::IABBanner()}, {4, fl::AdSize::Leaderboard()},    {5, fl::AdSize::SmartBanner()}};
  for (const auto& [value, size] : cases) {
    // The field is changed on the running manager, so the test also shows that each request reads
    // it afresh. The value 1 has no named SDK size and maps to a custom 320 x 100.
    m->bannerAdsize = static_cast<BannerAdSizes>(value);
    m->RequestBanner();
    EXPECT_EQ(m->Banner()->Size(), size) << value;
  }
}

// The sizes run from 0 to 5, so 6 is the first value beyond them; the positions are tried on both
// sides of their range. The error comes while the scene data is read, before a manager starts.
TEST_F(AdmobManagerTest, ADesignerValueOutOfRangeIsADataError) {
  EXPECT_THROW(w.t.Build(ManagerNode({{"bannerAdsize", 6}})), fl::LoadError);
  EXPECT_THROW(w.t.Build(ManagerNode({{"bannerAdPosition", 7}})), fl::LoadError);
  EXPECT_THROW(w.t.Build(ManagerNode({{"bannerAdPosition", -1}})), fl::LoadError);
}

TEST_F(AdmobManagerTest, ASecondBannerReplacesTheFirstAndOnlyTheNewestIsHeard) {
  AdmobManager* m = Make();
  m->RequestBanner();
  // Six frames are too short for the load to finish, so the first banner is replaced with its
  // answer still pending. If its handlers were still heard, the loaded line would appear twice.
  w.t.Frames(6);  // the first answer is still on its way
  m->RequestBanner(fl::AdSize::MediumRectangle(), fl::AdPosition::Center);
  const fl::BannerView* second = m->Banner();
  w.RealSeconds(1);
  EXPECT_EQ(w.net->Counters().bannerRequests, 2);
  EXPECT_EQ(w.LogCount("HandleAdLoaded event received"), 1u);
  EXPECT_EQ(second->OnAdLoaded.HandlerCount(), 1u);
  EXPECT_EQ(second->OnAdClosed.HandlerCount(), 1u);
  ASSERT_EQ(w.overlays.size(), 1u);
  // The overlay list holds base pointers, so the banner is converted to the same type before the
  // addresses are compared.
  EXPECT_EQ(w.overlays[0], static_cast<const fl::Overlay*>(second));

  // Hiding takes the banner off the screen but keeps it, so it can be shown again without a
  // request; destroying it drops the object as well.
  m->HideBannerAd();
  EXPECT_TRUE(w.overlays.empty());
  m->ShowBannerAd();
  EXPECT_EQ(w.overlays.size(), 1u);
  m->DestroyBannerAd();
  EXPECT_TRUE(w.overlays.empty());
  EXPECT_EQ(m->Banner(), nullptr);
  m->ShowBannerAd();  // nothing to show until a new request
  EXPECT_TRUE(w.overlays.empty());
}

TEST_F(AdmobManagerTest, ABannerThatCannotLoadLogsTheSdkMessage) {
  AdmobManager* m = Make({{"ANDROID_BannerId", "not-an-id"}});
  // This form of the request always uses ANDROID_BannerId, so the bad id set above is sure to
  // reach the SDK.
  m->RequestBanner(fl::Vector2{320, 50}, fl::Vector2{0, 0});
  w.RealSeconds(1);
  EXPECT_EQ(
      w.LogCount("HandleFailedToReceiveAd event received with message: Invalid request: \"not-an-id\" is not "
                 "an ad unit id (ad-pub-<16 digits>/<10 digits>)"),
      1u);
}

// The copy carries a different interstitial id, so any trace of it starting would show in the id
// or in the request count.
TEST_F(AdmobManagerTest, ALaterManagerRemovesItselfAndTheFirstSurvivesSceneLoads) {
  AdmobManager* m = Make();
  // The manager must outlive this load, since it keeps its object across scenes.
  w.t->LoadSceneNow(0);
  EXPECT_EQ(AdmobManager::instance.Get(), m);
  fl::SceneObject* copy =
      w.t.Build(ManagerNode({{"ANDROID_InterstitialId", "ad-pub-5555555555555555/5555555555"}}));
  // The copy is destroyed during the next frame. The reference can tell that afterwards, where the
  // raw pointer would be left dangling.
  fl::Ref<fl::SceneObject> copyRef(copy);
  w.t.Frames(1);
  EXPECT_TRUE(copyRef.IsNone()) << "the copy is gone at the end of its first frame";
  EXPECT_EQ(AdmobManager::instance.Get(), m);
  EXPECT_EQ(w.net->Counters().interstitialRequests, 1) << "the copy never started";
  EXPECT_EQ(m->Interstitial()->AdUnitId(), kInterstitialId);
}

TEST_F(AdmobManagerTest, WithTheManagerGoneCallsWarnAndDoNothing) {
  AdmobManager* m = Make();
  w.t->Destroy(&m->Object());
  // Destruction takes effect within a frame, so one has to pass before the instance is empty.
  w.t.Frames(1);
  EXPECT_EQ(AdmobManager::instance.Get(), nullptr);
  // The two calls below must add one line each, which the count of lines + 2 checks.
  const std::size_t lines = w.t->Log().Lines().size();
  AdmobManager::ShowInterstitialOnInstance(w.t.rt());
  EXPECT_FALSE(AdmobManager::CallInstance(w.t.rt(), "ShowInterstitial"));
  ASSERT_EQ(w.t->Log().Lines().size(), lines + 2);
  EXPECT_EQ(w.t->Log().Lines().back().level, fl::LogLevel::Warning);
  // An opportunity that finds no manager is not counted, so the key is not even created.
  EXPECT_FALSE(w.t->Store().HasKey("showAd"));
  // Events the shared rewarded-video object raises now reach nobody.
  w.net->Mobile().RewardBasedVideo().LoadAd(fl::AdRequest::Builder().Build(),
                                            fl::MobileAds::kSampleRewardedId);
  w.RealSeconds(1);
  EXPECT_EQ(w.LogCount("HandleRewardBasedVideoLoaded event received"), 0u);
}

TEST_F(AdmobManagerTest, CallInstanceReachesTheLiveManagerByName) {
  Make();
  // The same call as in the test above, but with a live manager: the method runs and the count
  // becomes 1. A name that matches no method gives false here too.
  EXPECT_TRUE(AdmobManager::CallInstance(w.t.rt(), "ShowInterstitial"));
  EXPECT_EQ(ShowAd(), 1);
  EXPECT_FALSE(AdmobManager::CallInstance(w.t.rt(), "NoSuchOperation"));
}

TEST_F(AdmobManagerTest, TheRewardedVideoIsOnlyLoggedAndGrantsNothing) {
  AdmobManager* m = Make();
  // Asked to show before anything was requested, the manager only logs that the video is not
  // ready.
  m->ShowRewardBasedVideo();
  EXPECT_EQ(w.LogCount("Reward based video ad is not ready yet"), 1u);
  m->RequestRewardedVideo();
  w.RealSeconds(1);
  // A copy of the whole store, compared after the video, shows that the reward changed no stored
  // value of any kind.
  const auto storeBefore = w.t->Store().All();
  m->ShowRewardBasedVideo();
  w.RealSeconds(6);                           // the video's five seconds
  w.overlays.back()->OverlayPress(640, 360);  // the player visits the advertiser
  // The player has to leave the ad screen before the closed event can be logged.
  w.net->CloseScreenOrNext();
  w.RealSeconds(1);
  for (const char* line :
       {"HandleRewardBasedVideoLoaded event received", "HandleRewardBasedVideoOpened event received",
        "HandleRewardBasedVideoStarted event received",
        "HandleRewardBasedVideoRewarded event received for 10 coins",
        "HandleRewardBasedVideoLeftApplication event received",
        "HandleRewardBasedVideoClosed event received"})
    EXPECT_EQ(w.LogCount(line), 1u) << line;
  EXPECT_EQ(w.t->Store().All(), storeBefore);
  // Showing does not request a successor, unlike the interstitial, so the line from the start of
  // the test appears a second time.
  m->ShowRewardBasedVideo();
  EXPECT_EQ(w.LogCount("Reward based video ad is not ready yet"), 2u) << "nothing loads the next one";
}

TEST_F(AdmobManagerTest, TheRewardAmountIsWrittenInTheGeneralNumberForm) {
  AdmobManager* m = Make();
  // Whole numbers carry no decimal point, and very large ones switch to an exponent, as 1e21 does.
  const std::pair<double, const char*> cases[] = {
      {10.0, "10"}, {2.5, "2.5"}, {0.1, "0.1"}, {-3, "-3"}, {1e21, "1e+21"}};
  for (const auto& [amount, text] : cases) {
    // The handler is called directly, with no sender, so the amounts need not come from a real ad.
    m->HandleRewardBasedVideoRewarded(nullptr, fl::Reward{"lives", amount});
    EXPECT_EQ(w.t->Log().Lines().back().text,
              std::string("HandleRewardBasedVideoRewarded event received for ") + text + " lives");
  }
}

TEST_F(AdmobManagerTest, BannerAndInterstitialPressesAreLogged) {
  AdmobManager* m = Make({{"loadBannerInStart", true}});
  w.RealSeconds(1);
  w.Draw();
  // The banner's rectangle on a 1280 x 720 screen; the press lands one pixel inside its corner.
  fl::PixelRect r = m->Banner()->Frame(1280, 720);
  w.overlays[0]->OverlayPress(r.x + 1, r.y + 1);
  w.RealSeconds(1);
  for (const char* line : {"HandleAdOpened event received", "HandleAdLeftApplication event received",
                           "HandleAdClosed event received"})
    EXPECT_EQ(w.LogCount(line), 1u) << line;
  // With the count set to 2, the single call below shows the interstitial at once.
  w.t->Store().SetInt("showAd", 2);
  m->ShowInterstitial();
  w.net->Screen()->OverlayPress(640, 360);
  w.t.Frames(1);
  EXPECT_EQ(w.LogCount("HandleInterstitialLeftApplication event received"), 1u);
}

TEST_F(AdmobManagerTest, TheDumpSaysWhetherAManagerLivesAndWhatItHolds) {
  AdmobManager* m = Make({{"loadBannerInStart", true}});
  w.RealSeconds(1);
  // The state is asked of the class and not of an object, so it can still be read after the
  // manager is destroyed, when the instance becomes a JSON null.
  fl::Json s = fl::ClassOf<AdmobManager>().State();
  EXPECT_EQ(s["instance"], "AdManager");
  EXPECT_EQ(s["banner"]["state"], "loaded");
  EXPECT_EQ(s["banner"]["onScreen"], true);
  EXPECT_EQ(s["interstitial"]["loaded"], true);
  w.t->Destroy(&m->Object());
  w.t.Frames(1);
  s = fl::ClassOf<AdmobManager>().State();
  EXPECT_TRUE(s["instance"].is_null());
  EXPECT_TRUE(w.overlays.empty()) << "the banner left the screen with its manager";
}

// Checks the data and not the code: a mistyped id or button name in the templates would otherwise
// only show when the ad or the button is used.
TEST_F(AdmobManagerTest, TheShippedTemplatesBuildWithIdentifiersOfTheRightForms) {
  fl::SceneObject* o = w.t->Instantiate("AdManager");
  ASSERT_NE(o, nullptr);
  auto* m = o->GetComponent<AdmobManager>();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(fl::MobileAds::IsAppId(m->ANDROID_AppId));
  EXPECT_TRUE(fl::MobileAds::IsAppId(m->IOS_AppId));
  EXPECT_TRUE(fl::MobileAds::IsAppId(m->sampleAppId));
  // Pointers to the fields let one loop check all nine ad unit ids and print the one that fails.
  for (const std::string* id : {&m->ANDROID_BannerId, &m->ANDROID_InterstitialId, &m->ANDROID_RewardedId,
                                &m->IOS_BannerId, &m->IOS_InterstitialId, &m->IOS_RewardedId,
                                &m->sampleBannerId, &m->sampleInterstitialId, &m->sampleRewardedId})
    EXPECT_TRUE(fl::MobileAds::IsAdUnitId(*id)) << *id;

  fl::SceneObject* panel = w.t->Instantiate("AdTestPanel");
  ASSERT_NE(panel, nullptr);
  auto* buttons = panel->GetComponent<AdTestPanel>();
  ASSERT_NE(buttons, nullptr);
  // The panel keeps its buttons as method names in strings, so the compiler cannot check them;
  // each must be found on some component of the panel.
  for (const std::string& method : buttons->buttons) {
    bool known = false;
    for (const auto& c : panel->Components()) known = known || c->Class().FindMethod(method) != nullptr;
    EXPECT_TRUE(known) << "no behaviour of the panel has " << method;
  }
}

// The end-to-end timeline, played in process the way the headless program plays it.
TEST(AdmobManagerTimelineTest, ThreeOpportunitiesOnAFreshStoreShowOneInterstitial) {
  fl::AdSettings s;
  // The ad screen closes itself after one second, so the run needs no press to go on.
  s.autoCloseSeconds = 1;  // as headless runs do
  fltest::AdWorld w(s);
  fl::InputTimeline timeline;
  fl::AddAdTimelineEvents(timeline);
  std::string error;
  ASSERT_TRUE(timeline.LoadFile(FLIPLINE_TEST_DATA_DIR "/ads_three_interstitials.jsonl", error)) << error;
  w.t.Build({{"template", "AdManager"}, {"name", "AdManager"}});
  while (!w.t->QuitRequested()) {
    timeline.ApplyDue(w.t.rt(), w.t->Time());
    // An event just applied may have asked to quit. Leaving here avoids one more frame, which
    // would spoil the exact frame count below.
    if (w.t->QuitRequested()) break;
    w.t->Frame(1.0 / 60.0);
  }
  EXPECT_EQ(w.t->Store().GetInt("showAd", -1), 0);
  EXPECT_EQ(w.net->Counters().interstitialShows, 1);
  // One request comes from start-up and one follows the show, and both have loaded by the end.
  EXPECT_EQ(w.net->Counters().interstitialRequests, 2);
  EXPECT_EQ(w.net->Counters().interstitialLoads, 2);
  EXPECT_EQ(w.LogCount("HandleInterstitialOpened event received"), 1u);
  EXPECT_EQ(w.LogCount("HandleInterstitialClosed event received"), 1u);
  EXPECT_FALSE(w.t->Paused());
  // 360 frames of 1/60 second make 6 seconds, of which the paused second of the ad does not count
  // as game time, leaving 5.
  EXPECT_NEAR(w.t->Time(), 5.0, 1e-6);
  EXPECT_EQ(w.t->FrameCount(), 360) << "300 frames of game time and 60 with the clock stopped";
}

}  // namespace
