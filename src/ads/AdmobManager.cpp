/*
 * Runs the ads SDK for one live manager: Awake settles which manager that is, then Start
 * initialises the SDK, takes hold of the shared rewarded video and preloads an interstitial. A new
 * banner or interstitial follows one order: drop the previous one, create, attach handlers through
 * Bind, ask for the load. Operations that find no network, banner or video return without failing.
 * The interstitial count is kept in the key-value store rather than in the manager, while
 * readiness is asked of the ad objects themselves. The static functions at the end reach the live
 * manager for code that holds no pointer to it.
 */
#include "ads/AdmobManager.h"

#include "flow/StoredKeys.h"
#include "platform/core/NumberText.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/AdRequest.h"
#include "platform/services/BannerView.h"
#include "platform/services/InterstitialAd.h"
#include "platform/services/RewardBasedVideoAd.h"
#include "platform/store/KeyValueStore.h"

fl::Ref<AdmobManager> AdmobManager::instance;

namespace {

// An SDK handler bound to a manager that may be gone by the time the event comes: the shared
// rewarded-video object outlives every manager.
template <class Args>
auto Bind(AdmobManager* self, void (AdmobManager::*fn)(fl::AdObject*, const Args&)) {
  // The lambda keeps a copy of the reference and asks it again at each event, so an event that
  // comes after the manager is gone calls nothing; a captured raw `self` would dangle. Args is
  // deduced from the handler, so HandleRewardBasedVideoRewarded gives a handler taking fl::Reward.
  return [ref = fl::Ref<AdmobManager>(self), fn](fl::AdObject* sender, const Args& args) {
    if (AdmobManager* m = ref.Get()) (m->*fn)(sender, args);
  };
}

// Used for the reward amount in the log, where std::to_string would write 10 as 10.000000.
std::string GeneralNumber(double v) { return fl::ShortestNumberText(v); }

}  // namespace

void AdmobManager::Describe(fl::ClassBuilder<AdmobManager>& c) {
  // The strings are separate from the C++ names: renaming a member leaves its string as it was,
  // and changing a string breaks whatever uses the old one. RequestBanner has three overloads, so
  // the static_cast picks the one without arguments; the bare name would be ambiguous and would
  // not compile.
  c.Field("ANDROID_AppId", &AdmobManager::ANDROID_AppId)
      .Field("ANDROID_BannerId", &AdmobManager::ANDROID_BannerId)
      .Field("ANDROID_InterstitialId", &AdmobManager::ANDROID_InterstitialId)
      .Field("ANDROID_RewardedId", &AdmobManager::ANDROID_RewardedId)
      .Field("IOS_AppId", &AdmobManager::IOS_AppId)
      .Field("IOS_BannerId", &AdmobManager::IOS_BannerId)
      .Field("IOS_InterstitialId", &AdmobManager::IOS_InterstitialId)
      .Field("IOS_RewardedId", &AdmobManager::IOS_RewardedId)
      .Field("bannerAdsize", &AdmobManager::bannerAdsize)
      .Field("bannerAdPosition", &AdmobManager::bannerAdPosition)
      .Field("loadBannerInStart", &AdmobManager::loadBannerInStart)
      .Field("testAds", &AdmobManager::testAds)
      .Field("sampleAppId", &AdmobManager::sampleAppId)
      .Field("sampleBannerId", &AdmobManager::sampleBannerId)
      .Field("sampleInterstitialId", &AdmobManager::sampleInterstitialId)
      .Field("sampleRewardedId", &AdmobManager::sampleRewardedId)
      .Method("RequestBanner", static_cast<void (AdmobManager::*)()>(&AdmobManager::RequestBanner))
      .Method("ShowBannerAd", &AdmobManager::ShowBannerAd)
      .Method("HideBannerAd", &AdmobManager::HideBannerAd)
      .Method("DestroyBannerAd", &AdmobManager::DestroyBannerAd)
      .Method("RequestInterstitial", &AdmobManager::RequestInterstitial)
      .Method("ShowInterstitial", &AdmobManager::ShowInterstitial)
      .Method("RequestRewardedVideo", &AdmobManager::RequestRewardedVideo)
      .Method("ShowRewardBasedVideo", &AdmobManager::ShowRewardBasedVideo)
      .State([](fl::Json& out) { out.update(ClassState()); });
}

// Static, because it reports on whichever manager is live and must also answer when there is none.
// The same three keys come out in both cases, with null for what is absent, so a reader need not
// test for missing keys. Without a banner but with a loading interstitial, "banner" is null and
// "interstitial" is an object.
fl::Json AdmobManager::ClassState() {
  AdmobManager* m = instance.Get();
  if (!m) return {{"instance", nullptr}, {"banner", nullptr}, {"interstitial", nullptr}};
  fl::Json banner = nullptr;
  if (const fl::BannerView* b = m->bannerView.get())
    banner = {{"adUnitId", b->AdUnitId()},
              {"size", b->Size().Text()},
              {"state", fl::AdLoadStateName(b->State())},
              {"hidden", b->Hidden()},
              {"onScreen", b->OnScreen()}};
  fl::Json inter = nullptr;
  // "loaded" is the same test that IsInterstitialReady makes, so it tells whether ShowInterstitial
  // could show one now.
  if (const fl::InterstitialAd* i = m->interstitial.get())
    inter = {
        {"adUnitId", i->AdUnitId()}, {"state", fl::AdLoadStateName(i->State())}, {"loaded", i->IsLoaded()}};
  return {{"instance", m->Object().Path()}, {"banner", banner}, {"interstitial", inter}};
}

// Looked up afresh at each call and null when the runtime has no such module, so a caller must
// test the result before using it.
fl::AdNetwork* AdmobManager::Network() const { return Rt().Module<fl::AdNetwork>(); }

void AdmobManager::Awake() {
  AdmobManager* live = instance.Get();
  // This manager gives way only to a different one that is staying. If the other manager or its
  // object is already being destroyed, this one takes its place; giving way then would soon leave
  // no manager at all.
  if (live && live != this && !live->IsBeingDestroyed() && !live->Object().IsBeingDestroyed()) {
    // Removes the whole object, with any other behaviours on it, and returns before `instance` is
    // touched, so the earlier manager stays in charge.
    Rt().Destroy(&Object());
    return;
  }
  instance = fl::Ref<AdmobManager>(this);
  Rt().DontDestroyOnLoad(&Object());
}

// The order matters: the SDK is initialised first, the shared video is fetched and its handlers
// attached next, and only then are ads requested. Without a network it stops early and
// rewardBasedVideo stays null, which the rewarded-video operations test for.
void AdmobManager::Start() {
  fl::AdNetwork* net = Network();
  if (!net) {
    Rt().Log().Warning("AdmobManager: there is no ad network in this runtime; advertising is off");
    return;
  }
  net->Mobile().Initialize(testAds ? sampleAppId : ANDROID_AppId);
  // The SDK object is shared, so the manager keeps a plain pointer to it and never deletes it.
  rewardBasedVideo = &net->Mobile().RewardBasedVideo();
  RegisterRewardEvents();
  if (loadBannerInStart) RequestBanner();
  // Loads one ahead of time, since a load takes a while and ShowInterstitial shows only what is
  // already loaded.
  RequestInterstitial(false);
}

void AdmobManager::RegisterRewardEvents() {
  // Uses the pointer unchecked, so it must run after Start has set it. The handlers stay on the
  // shared object when the manager goes, and Bind's test is what makes them harmless then.
  rewardBasedVideo->OnAdLoaded += Bind(this, &AdmobManager::HandleRewardBasedVideoLoaded);
  rewardBasedVideo->OnAdFailedToLoad += Bind(this, &AdmobManager::HandleRewardBasedVideoFailedToLoad);
  rewardBasedVideo->OnAdOpening += Bind(this, &AdmobManager::HandleRewardBasedVideoOpened);
  rewardBasedVideo->OnAdStarted += Bind(this, &AdmobManager::HandleRewardBasedVideoStarted);
  rewardBasedVideo->OnAdRewarded += Bind(this, &AdmobManager::HandleRewardBasedVideoRewarded);
  rewardBasedVideo->OnAdClosed += Bind(this, &AdmobManager::HandleRewardBasedVideoClosed);
  rewardBasedVideo->OnAdLeavingApplication +=
      Bind(this, &AdmobManager::HandleRewardBasedVideoLeftApplication);
}

// --- Banners -------------------------------------------------------------------------------------

void AdmobManager::MakeBanner(const std::string& adUnitId, fl::AdSize size, const fl::AdPosition* position,
                              int x, int y) {
  // A non-null `position` picks one of the SDK's named places and x and y are ignored; a null one
  // means the banner goes at x, y. Without a network the banner already held is left alone.
  fl::AdNetwork* net = Network();
  if (!net) return;
  // The old view is destroyed before the new one is made, so the manager never holds two.
  // Resetting the shared pointer alone would merely give up this manager's share of it.
  if (bannerView) {
    bannerView->Destroy();
    bannerView.reset();
  }
  bannerView = position ? fl::BannerView::Create(*net, adUnitId, size, *position)
                        : fl::BannerView::Create(*net, adUnitId, size, x, y);
  // Handlers go on before LoadAd, so even a load that finished at once would be logged.
  bannerView->OnAdLoaded += Bind(this, &AdmobManager::HandleAdLoaded);
  bannerView->OnAdFailedToLoad += Bind(this, &AdmobManager::HandleAdFailedToLoad);
  bannerView->OnAdOpening += Bind(this, &AdmobManager::HandleAdOpened);
  bannerView->OnAdClosed += Bind(this, &AdmobManager::HandleAdClosed);
  bannerView->OnAdLeavingApplication += Bind(this, &AdmobManager::HandleAdLeftApplication);
  bannerView->LoadAd(fl::AdRequest::Builder().Build());
}

// Uses the designer's fields; with their defaults this asks for a 320 x 50 banner at the top.
void AdmobManager::RequestBanner() { RequestBanner(ToAdSize(bannerAdsize), bannerAdPosition); }

void AdmobManager::RequestBanner(fl::AdSize BannerSize, fl::AdPosition BannerPos) {
  // The address is that of this function's own parameter, good only until it returns; MakeBanner
  // reads it during the call and does not keep it. The two zeros go unused because the position is
  // not null.
  MakeBanner(testAds ? sampleBannerId : ANDROID_BannerId, BannerSize, &BannerPos, 0, 0);
}

void AdmobManager::RequestBanner(fl::Vector2 custom_BannerSize, fl::Vector2 custom_BannerPos) {
  // static_cast to int cuts toward zero: (320.9, 50.7) at (10.5, -3.9) is 320 x 50 at (10, -3).
  fl::AdSize size =
      fl::AdSize::Custom(static_cast<int>(custom_BannerSize.x), static_cast<int>(custom_BannerSize.y));
  // The null position makes MakeBanner use the coordinates.
  MakeBanner(ANDROID_BannerId, size, nullptr, static_cast<int>(custom_BannerPos.x),
             static_cast<int>(custom_BannerPos.y));
}

// Does nothing until a banner has been requested, and again after DestroyBannerAd until the next
// request.
void AdmobManager::ShowBannerAd() {
  if (bannerView) bannerView->Show();
}

// Keeps the view, so ShowBannerAd can bring it back without a new request; DestroyBannerAd gives
// it up.
void AdmobManager::HideBannerAd() {
  if (bannerView) bannerView->Hide();
}

void AdmobManager::DestroyBannerAd() {
  if (!bannerView) return;
  bannerView->Destroy();
  bannerView.reset();
}

// --- Interstitials -------------------------------------------------------------------------------

void AdmobManager::RequestInterstitial(bool showInstantly) {
  // Leaves without touching the interstitial already held when there is no network.
  fl::AdNetwork* net = Network();
  if (!net) return;
  if (interstitial) {
    interstitial->Destroy();
    interstitial.reset();
  }
  // The unit is fixed when the ad is created, so a change of testAds counts from the next request
  // on.
  interstitial = fl::InterstitialAd::Create(*net, testAds ? sampleInterstitialId : ANDROID_InterstitialId);
  interstitial->OnAdLoaded += Bind(this, &AdmobManager::HandleInterstitialLoaded);
  interstitial->OnAdFailedToLoad += Bind(this, &AdmobManager::HandleInterstitialFailedToLoad);
  interstitial->OnAdOpening += Bind(this, &AdmobManager::HandleInterstitialOpened);
  interstitial->OnAdClosed += Bind(this, &AdmobManager::HandleInterstitialClosed);
  interstitial->OnAdLeavingApplication += Bind(this, &AdmobManager::HandleInterstitialLeftApplication);
  interstitial->LoadAd(fl::AdRequest::Builder().Build());
  // The load has only been asked for, so the SDK has nothing to show yet: this shows nothing.
  if (showInstantly) interstitial->Show();
}

// False both when nothing was requested and while a load is still under way.
bool AdmobManager::IsInterstitialReady() { return interstitial && interstitial->IsLoaded(); }

void AdmobManager::ShowInterstitial() {
  // A replay (a proof ride watched, a recorded ride played back) is nobody's ride, and no
  // opportunity for an advertisement: the ride it shows had its own, in the frames it recorded.
  if (Rt().GetInput().Fed()) return;
  fl::KeyValueStore& store = Rt().Store();
  // Counts the opportunities passed over since the last ad. From 0, the first call stores 1 and
  // the second stores 2, both showing nothing; the third reads 2 and goes on to show. A missing
  // key reads as 0, so a new player also gets two free opportunities.
  const int passed = store.GetInt(keys::kShowAd, 0);
  if (passed < 2) {
    store.SetInt(keys::kShowAd, passed + 1);
    return;
  }
  if (!IsInterstitialReady()) return;  // stays at 2: the next opportunity tries again
  // The count goes back to 0 only past the readiness test, so an opportunity without a loaded ad
  // does not use up the turn.
  store.SetInt(keys::kShowAd, 0);
  interstitial->Show();
  RequestInterstitial(false);
}

// --- Rewarded video ------------------------------------------------------------------------------

void AdmobManager::RequestRewardedVideo() {
  // Null until Start has run with a network.
  if (!rewardBasedVideo) return;
  // The shared object is given its unit with each load, unlike the banner and interstitial, which
  // get theirs when created.
  rewardBasedVideo->LoadAd(fl::AdRequest::Builder().Build(), testAds ? sampleRewardedId : ANDROID_RewardedId);
}

void AdmobManager::ShowRewardBasedVideo() {
  // A missing video object and one not yet loaded end in the same log line. Showing a video does
  // not request the next, so each needs its own RequestRewardedVideo.
  if (rewardBasedVideo && rewardBasedVideo->IsLoaded())
    rewardBasedVideo->Show();
  else
    Rt().Log().Info("Reward based video ad is not ready yet");
}

// --- Event handlers: one log line each -----------------------------------------------------------

void AdmobManager::HandleAdLoaded(fl::AdObject*, const fl::AdEventArgs&) {
  // None of these handlers records anything: whether an ad is ready is asked of the ad object when
  // it matters, so no flag here can fall out of step with the SDK.
  Rt().Log().Info("HandleAdLoaded event received");
}
void AdmobManager::HandleAdFailedToLoad(fl::AdObject*, const fl::AdFailedToLoadEventArgs& args) {
  Rt().Log().Info("HandleFailedToReceiveAd event received with message: " + args.message);
}
void AdmobManager::HandleAdOpened(fl::AdObject*, const fl::AdEventArgs&) {
  Rt().Log().Info("HandleAdOpened event received");
}
void AdmobManager::HandleAdClosed(fl::AdObject*, const fl::AdEventArgs&) {
  Rt().Log().Info("HandleAdClosed event received");
}
void AdmobManager::HandleAdLeftApplication(fl::AdObject*, const fl::AdEventArgs&) {
  Rt().Log().Info("HandleAdLeftApplication event received");
}
void AdmobManager::HandleInterstitialLoaded(fl::AdObject*, const fl::AdEventArgs&) {
  Rt().Log().Info("HandleInterstitialLoaded event received");
}
void AdmobManager::HandleInterstitialFailedToLoad(fl::AdObject*, const fl::AdFailedToLoadEventArgs& args) {
  Rt().Log().Info("HandleInterstitialFailedToLoad event received with message: " + args.message);
}
void AdmobManager::HandleInterstitialOpened(fl::AdObject*, const fl::AdEventArgs&) {
  Rt().Log().Info("HandleInterstitialOpened event received");
}
void AdmobManager::HandleInterstitialClosed(fl::AdObject*, const fl::AdEventArgs&) {
  Rt().Log().Info("HandleInterstitialClosed event received");
}
void AdmobManager::HandleInterstitialLeftApplication(fl::AdObject*, const fl::AdEventArgs&) {
  Rt().Log().Info("HandleInterstitialLeftApplication event received");
}
void AdmobManager::HandleRewardBasedVideoLoaded(fl::AdObject*, const fl::AdEventArgs&) {
  Rt().Log().Info("HandleRewardBasedVideoLoaded event received");
}
void AdmobManager::HandleRewardBasedVideoFailedToLoad(fl::AdObject*,
                                                      const fl::AdFailedToLoadEventArgs& args) {
  Rt().Log().Info("HandleRewardBasedVideoFailedToLoad event received with message: " + args.message);
}
void AdmobManager::HandleRewardBasedVideoOpened(fl::AdObject*, const fl::AdEventArgs&) {
  Rt().Log().Info("HandleRewardBasedVideoOpened event received");
}
void AdmobManager::HandleRewardBasedVideoStarted(fl::AdObject*, const fl::AdEventArgs&) {
  Rt().Log().Info("HandleRewardBasedVideoStarted event received");
}
void AdmobManager::HandleRewardBasedVideoRewarded(fl::AdObject*, const fl::Reward& args) {
  // Logged only: a watched video grants nothing in this game.
  Rt().Log().Info("HandleRewardBasedVideoRewarded event received for " + GeneralNumber(args.amount) + " " +
                  args.type);
}
void AdmobManager::HandleRewardBasedVideoClosed(fl::AdObject*, const fl::AdEventArgs&) {
  Rt().Log().Info("HandleRewardBasedVideoClosed event received");
}
void AdmobManager::HandleRewardBasedVideoLeftApplication(fl::AdObject*, const fl::AdEventArgs&) {
  Rt().Log().Info("HandleRewardBasedVideoLeftApplication event received");
}

// --- Reaching the manager ------------------------------------------------------------------------

AdmobManager* AdmobManager::Live(fl::Runtime& rt, std::string_view operation) {
  if (AdmobManager* m = instance.Get()) return m;
  // The std::string copy is needed because a string_view cannot be joined to a string with +.
  rt.Log().Warning("AdmobManager.instance is none: " + std::string(operation) + " does nothing");
  return nullptr;
}

bool AdmobManager::CallInstance(fl::Runtime& rt, const std::string& method) {
  AdmobManager* m = Live(rt, method);
  // Live has already written the warning for this case, so adding another here would make two.
  if (!m) return false;
  // A false result is taken to mean that the manager has no operation of that name.
  if (rt.CallByName(*m, method)) return true;
  rt.Log().Warning("AdmobManager has no operation \"" + method + "\"");
  return false;
}

void AdmobManager::ShowInterstitialOnInstance(fl::Runtime& rt) {
  // Calls the method directly, so the compiler checks the name, which CallInstance can only do
  // while running.
  if (AdmobManager* m = Live(rt, "ShowInterstitial")) m->ShowInterstitial();
}
