#pragma once
// The banner sizes a designer picks for the ad manager's own banner, and the SDK size each one
// asks for.

#include "platform/core/ClassBuilder.h"
#include "platform/services/AdTypes.h"

enum class BannerAdSizes {
  StandardBanner_320x50 = 0,
  LargeBanner_320x100 = 1,
  IABMediumRectangle_300x250 = 2,
  IABBanner_468x60 = 3,
  Leaderboard_728x90 = 4,
  SmartBanner = 5,
};

// The SDK has no standard large banner, so LargeBanner_320x100 asks for a custom 320 x 100 one.
fl::AdSize ToAdSize(BannerAdSizes size);

// From data a banner size is its number, 0 to 5; anything else is a data error.
template <>
struct fl::FieldCodec<BannerAdSizes> {
  static void Set(BannerAdSizes& m, const fl::Json& v, fl::LoadContext& ctx);
  static fl::Json Get(const BannerAdSizes& m) { return static_cast<int>(m); }
};
