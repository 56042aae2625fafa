#pragma once
// The mobile ads SDK's entry point: initialisation with the app id, the forms of identifiers,
// the network's published sample identifiers, and the one shared rewarded-video object.
//
// Identifier forms: an app id is the publisher prefix, 16 digits, '~' and 10 digits; an ad unit
// id is the prefix, 16 digits, '/' and 10 digits.

#include <memory>
#include <string>

namespace fl {

class AdNetwork;
class RewardBasedVideoAd;

class MobileAds {
 public:
  static constexpr const char* kPublisherPrefix = "ad-pub-";
  // The network's test publisher: these always answer with test ads, never real ones.
  static constexpr const char* kSampleAppId = "ad-pub-3000000000000000~1000000000";
  static constexpr const char* kSampleBannerId = "ad-pub-3000000000000000/2000000001";
  static constexpr const char* kSampleInterstitialId = "ad-pub-3000000000000000/2000000002";
  static constexpr const char* kSampleRewardedId = "ad-pub-3000000000000000/2000000003";

  explicit MobileAds(AdNetwork& network);
  ~MobileAds();

  // Loads fail until the SDK has been initialised with an app id of the right form. A second
  // initialisation with another id replaces the first.
  void Initialize(const std::string& appId);
  bool Initialized() const { return initialized_; }
  const std::string& AppId() const { return appId_; }

  RewardBasedVideoAd& RewardBasedVideo() { return *rewarded_; }

  static bool IsAppId(const std::string& id);
  static bool IsAdUnitId(const std::string& id);

 private:
  AdNetwork& network_;
  bool initialized_ = false;
  std::string appId_;
  std::unique_ptr<RewardBasedVideoAd> rewarded_;
};

}  // namespace fl
