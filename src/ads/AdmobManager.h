#pragma once
// The one object through which the game uses the mobile ads SDK: it initialises the SDK, owns
// the banner view and the interstitial, holds the SDK's shared rewarded-video object, and decides
// on which interstitial opportunity an advertisement really shows (every third one, counted in
// the stored key "showAd" so the rhythm carries over between launches).
//
// The first manager made becomes `instance` and lives across scene loads; a later one removes its
// own object. The game reaches it only through `instance`, which reads as none once the manager
// is gone: use Live() or CallInstance(), which write one warning instead of failing when there is
// no manager. Every SDK event is answered with one debug log line and nothing else.

#include <memory>
#include <string>
#include <string_view>

#include "ads/BannerAdSizes.h"
#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"
#include "platform/core/Math.h"
#include "platform/services/AdTypes.h"
#include "platform/services/MobileAds.h"

namespace fl {
class AdNetwork;
class BannerView;
class InterstitialAd;
class RewardBasedVideoAd;
}  // namespace fl

class AdmobManager : public fl::Behaviour {
  FL_COMPONENT(AdmobManager)

 public:
  static void Describe(fl::ClassBuilder<AdmobManager>& c);

  // --- Designer fields ----------------------------------------------------------------------
  std::string ANDROID_AppId;
  std::string ANDROID_BannerId;
  std::string ANDROID_InterstitialId;
  std::string ANDROID_RewardedId;
  // Kept for the iOS build; the desktop and Android builds never read them.
  std::string IOS_AppId;
  std::string IOS_BannerId;
  std::string IOS_InterstitialId;
  std::string IOS_RewardedId;
  BannerAdSizes bannerAdsize = BannerAdSizes::StandardBanner_320x50;
  fl::AdPosition bannerAdPosition = fl::AdPosition::Top;
  bool loadBannerInStart = false;
  bool testAds = false;
  // The network's published sample identifiers, used in place of the ANDROID_ ones with testAds.
  std::string sampleAppId = fl::MobileAds::kSampleAppId;
  std::string sampleBannerId = fl::MobileAds::kSampleBannerId;
  std::string sampleInterstitialId = fl::MobileAds::kSampleInterstitialId;
  std::string sampleRewardedId = fl::MobileAds::kSampleRewardedId;

  // The single live manager.
  static fl::Ref<AdmobManager> instance;

  void Awake() override;
  void Start() override;

  // --- Operations ---------------------------------------------------------------------------
  void RequestBanner();
  // Width and height, and x and y from the top-left corner, in the SDK's units; all four are cut
  // to whole numbers toward zero. Always uses ANDROID_BannerId, whatever testAds says.
  void RequestBanner(fl::Vector2 custom_BannerSize, fl::Vector2 custom_BannerPos);
  void RequestBanner(fl::AdSize BannerSize, fl::AdPosition BannerPos);
  void ShowBannerAd();
  void HideBannerAd();
  void DestroyBannerAd();
  void RequestInterstitial(bool showInstantly);
  bool IsInterstitialReady();
  // An interstitial opportunity.
  void ShowInterstitial();
  void RequestRewardedVideo();
  void ShowRewardBasedVideo();

  // --- SDK event handlers -------------------------------------------------------------------
  void HandleAdLoaded(fl::AdObject* sender, const fl::AdEventArgs& args);
  void HandleAdFailedToLoad(fl::AdObject* sender, const fl::AdFailedToLoadEventArgs& args);
  void HandleAdOpened(fl::AdObject* sender, const fl::AdEventArgs& args);
  void HandleAdClosed(fl::AdObject* sender, const fl::AdEventArgs& args);
  void HandleAdLeftApplication(fl::AdObject* sender, const fl::AdEventArgs& args);
  void HandleInterstitialLoaded(fl::AdObject* sender, const fl::AdEventArgs& args);
  void HandleInterstitialFailedToLoad(fl::AdObject* sender, const fl::AdFailedToLoadEventArgs& args);
  void HandleInterstitialOpened(fl::AdObject* sender, const fl::AdEventArgs& args);
  void HandleInterstitialClosed(fl::AdObject* sender, const fl::AdEventArgs& args);
  void HandleInterstitialLeftApplication(fl::AdObject* sender, const fl::AdEventArgs& args);
  void HandleRewardBasedVideoLoaded(fl::AdObject* sender, const fl::AdEventArgs& args);
  void HandleRewardBasedVideoFailedToLoad(fl::AdObject* sender, const fl::AdFailedToLoadEventArgs& args);
  void HandleRewardBasedVideoOpened(fl::AdObject* sender, const fl::AdEventArgs& args);
  void HandleRewardBasedVideoStarted(fl::AdObject* sender, const fl::AdEventArgs& args);
  void HandleRewardBasedVideoRewarded(fl::AdObject* sender, const fl::Reward& args);
  void HandleRewardBasedVideoClosed(fl::AdObject* sender, const fl::AdEventArgs& args);
  void HandleRewardBasedVideoLeftApplication(fl::AdObject* sender, const fl::AdEventArgs& args);

  // --- Reaching the manager -----------------------------------------------------------------
  // The live manager, or null after one warning naming the operation that found none.
  static AdmobManager* Live(fl::Runtime& rt, std::string_view operation);
  // Calls an operation by name on the live manager; false (and one warning) when there is none
  // or it has no such operation.
  static bool CallInstance(fl::Runtime& rt, const std::string& method);
  // The game's interstitial opportunity (after a crash, on the level select, on the next level).
  static void ShowInterstitialOnInstance(fl::Runtime& rt);

  // What the manager holds, for tests and the dump.
  const fl::BannerView* Banner() const { return bannerView.get(); }
  const fl::InterstitialAd* Interstitial() const { return interstitial.get(); }
  const fl::RewardBasedVideoAd* RewardedVideo() const { return rewardBasedVideo; }

 private:
  fl::AdNetwork* Network() const;
  void MakeBanner(const std::string& adUnitId, fl::AdSize size, const fl::AdPosition* position, int x, int y);
  void RegisterRewardEvents();
  static fl::Json ClassState();

  std::shared_ptr<fl::BannerView> bannerView;
  std::shared_ptr<fl::InterstitialAd> interstitial;
  fl::RewardBasedVideoAd* rewardBasedVideo = nullptr;
};
