/*
 * Accepts identifiers by their form alone and keeps the initialised flag and the stored app id in
 * step, both set or both emptied.
 */
#include "platform/services/MobileAds.h"

#include "platform/core/Runtime.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/RewardBasedVideoAd.h"

namespace fl {

namespace {
bool Digits(const std::string& s, std::size_t from, std::size_t count) {
  // Tested first so that the loop cannot index past the end.
  if (s.size() < from + count) return false;
  for (std::size_t i = from; i < from + count; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

bool HasForm(const std::string& id, char separator) {
  const std::string prefix = MobileAds::kPublisherPrefix;
  const std::size_t p = prefix.size();
  // The prefix has 7 characters, so a valid id has 7 + 16 + 1 + 10 = 34: digits at 7 to 22, the
  // separator at 23, digits at 24 to 33.
  return id.size() == p + 16 + 1 + 10 && id.compare(0, p, prefix) == 0 && Digits(id, p, 16) &&
         id[p + 16] == separator && Digits(id, p + 17, 10);
}
}  // namespace

MobileAds::MobileAds(AdNetwork& network)
    : network_(network), rewarded_(std::make_unique<RewardBasedVideoAd>(network)) {}
MobileAds::~MobileAds() = default;

bool MobileAds::IsAppId(const std::string& id) { return HasForm(id, '~'); }
bool MobileAds::IsAdUnitId(const std::string& id) { return HasForm(id, '/'); }

void MobileAds::Initialize(const std::string& appId) {
  if (!IsAppId(appId)) {
    // A malformed id also undoes an earlier successful initialisation.
    initialized_ = false;
    appId_.clear();
    network_.Rt().Log().Warning("ads: \"" + appId.substr(0, 64) + "\" is not an app id (" + kPublisherPrefix +
                                "<16 digits>~<10 digits>); ads stay off");
    return;
  }
  initialized_ = true;
  appId_ = appId;
}

}  // namespace fl
