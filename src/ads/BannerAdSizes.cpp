/*
 * Converts a banner size in two steps: from a number in the data to the enum, and from the enum to
 * the SDK's size.
 */
#include "ads/BannerAdSizes.h"

fl::AdSize ToAdSize(BannerAdSizes size) {
  switch (size) {
    case BannerAdSizes::StandardBanner_320x50:
      return fl::AdSize::Banner();
    case BannerAdSizes::LargeBanner_320x100:
      return fl::AdSize::Custom(320, 100);
    case BannerAdSizes::IABMediumRectangle_300x250:
      return fl::AdSize::MediumRectangle();
    case BannerAdSizes::IABBanner_468x60:
      return fl::AdSize::IABBanner();
    case BannerAdSizes::Leaderboard_728x90:
      return fl::AdSize::Leaderboard();
    case BannerAdSizes::SmartBanner:
      return fl::AdSize::SmartBanner();
  }
  // Reached only by a value that matches no enumerator, which a cast can produce.
  return fl::AdSize::Banner();
}

void fl::FieldCodec<BannerAdSizes>::Set(BannerAdSizes& m, const fl::Json& v, fl::LoadContext& ctx) {
  // The type test comes first, so get never runs on a string. Reading as long long keeps a huge
  // number from being narrowed into range before the comparison.
  if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 5)
    fl::detail::FailType(ctx, "a banner size from 0 (StandardBanner_320x50) to 5 (SmartBanner)", v);
  m = static_cast<BannerAdSizes>(v.get<int>());
}
