/*
 * Each ad hook looks the manager up afresh through AdmobManager::Live, passing its own name, and
 * makes its call only if the result is not null. No manager pointer is kept between calls, so
 * nothing here goes stale when the manager changes. SceneLoad alone bypasses the manager and takes
 * its scene from sceneToLoad.
 */
#include "ads/AdmobTestCall.h"

#include "ads/AdmobManager.h"
#include "platform/core/Runtime.h"

void AdmobTestCall::Describe(fl::ClassBuilder<AdmobTestCall>& c) {
  // The strings are the names these members are bound under, and renaming a C++ member does not
  // change them.
  c.Field("sceneToLoad", &AdmobTestCall::sceneToLoad)
      .Method("LoadInterstitial", &AdmobTestCall::LoadInterstitial)
      .Method("ShowInterstitial", &AdmobTestCall::ShowInterstitial)
      .Method("LoadBanner", &AdmobTestCall::LoadBanner)
      .Method("ShowBanner", &AdmobTestCall::ShowBanner)
      .Method("HideBanner", &AdmobTestCall::HideBanner)
      .Method("DestroyBanner", &AdmobTestCall::DestroyBanner)
      .Method("ShowRewardedVideo", &AdmobTestCall::ShowRewardedVideo)
      .Method("LoadRewardedBasedVideo", &AdmobTestCall::LoadRewardedBasedVideo)
      .Method("SceneLoad", &AdmobTestCall::SceneLoad);
}

void AdmobTestCall::LoadInterstitial() {
  if (AdmobManager* m = AdmobManager::Live(Rt(), "LoadInterstitial")) m->RequestInterstitial(false);
}

void AdmobTestCall::ShowInterstitial() {
  // The manager is tested before IsInterstitialReady is called on it, so null ends the condition
  // early. An interstitial that is not ready is skipped, and this hook requests none.
  if (AdmobManager* m = AdmobManager::Live(Rt(), "ShowInterstitial"); m && m->IsInterstitialReady())
    m->ShowInterstitial();
}

void AdmobTestCall::LoadBanner() {
  if (AdmobManager* m = AdmobManager::Live(Rt(), "LoadBanner")) m->RequestBanner();
}

void AdmobTestCall::ShowBanner() {
  if (AdmobManager* m = AdmobManager::Live(Rt(), "ShowBanner")) m->ShowBannerAd();
}

void AdmobTestCall::HideBanner() {
  if (AdmobManager* m = AdmobManager::Live(Rt(), "HideBanner")) m->HideBannerAd();
}

void AdmobTestCall::DestroyBanner() {
  if (AdmobManager* m = AdmobManager::Live(Rt(), "DestroyBanner")) m->DestroyBannerAd();
}

void AdmobTestCall::ShowRewardedVideo() {
  if (AdmobManager* m = AdmobManager::Live(Rt(), "ShowRewardedVideo")) m->ShowRewardBasedVideo();
}

void AdmobTestCall::LoadRewardedBasedVideo() {
  if (AdmobManager* m = AdmobManager::Live(Rt(), "LoadRewardedBasedVideo")) m->RequestRewardedVideo();
}

void AdmobTestCall::SceneLoad() { Rt().LoadScene(sceneToLoad); }
