// Banners of the mobile ads SDK stand-in: drawn once loaded, at their size and place, hidden and
// shown, silent and gone after Destroy, and a press on one opens the advertiser.

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "platform/services/BannerView.h"
#include "support/AdTestSupport.h"

namespace {

using fl::AdPosition;
using fl::AdSize;
using fl::PixelRect;

// One row of the placement table: where on the window the banner is asked to be, and the corner it
// must land on.
struct PlaceCase {
  AdPosition position;
  // Centred values are half the free space: (1280 - 320) / 2 = 480 and (720 - 50) / 2 = 335. The
  // far edges are 1280 - 320 = 960 and 720 - 50 = 670. The rows fill in just x and y; the test
  // checks width and height against literals.
  PixelRect expected;  // on a 1280 x 720 window, for a 320 x 50 banner
};

// "top left" reads as TopLeft in test names.
std::string PlaceName(AdPosition position) {
  // GoogleTest does not accept spaces in parameter names, so each space is dropped and the letter
  // after it is raised instead. The flag starts true so that the first letter is raised too.
  std::string name;
  bool upper = true;
  for (char ch : std::string(fl::AdPositionName(position))) {
    if (ch == ' ') {
      upper = true;
      continue;
    }
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold.
    name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
    upper = false;
  }
  return name;
}
// GoogleTest finds this by argument lookup, so it has to stay in the namespace of PlaceCase.
// Failures then show the place and corner instead of raw bytes.
void PrintTo(const PlaceCase& c, std::ostream* os) {
  *os << fl::AdPositionName(c.position) << " at (" << c.expected.x << ", " << c.expected.y << ")";
}

class BannerPlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(BannerPlaceTest, ALoadedBannerIsDrawnAtItsStandardPlace) {
  fltest::AdWorld w;
  w.net->Mobile().Initialize(fl::MobileAds::kSampleAppId);
  auto b =
      fl::BannerView::Create(*w.net, fl::MobileAds::kSampleBannerId, AdSize::Banner(), GetParam().position);
  b->LoadAd(fl::AdRequest::Builder().Build());
  // A single frame is too short for the load to be answered, which lets the test see the state
  // between request and answer. The 0.6 seconds below are enough.
  w.t.Frames(1);
  EXPECT_TRUE(w.overlays.empty()) << "nothing is drawn before the banner has loaded";
  w.RealSeconds(0.6);
  ASSERT_EQ(w.overlays.size(), 1u);
  PixelRect r = b->Frame(1280, 720);
  EXPECT_EQ(r.x, GetParam().expected.x);
  EXPECT_EQ(r.y, GetParam().expected.y);
  EXPECT_EQ(r.w, 320);
  EXPECT_EQ(r.h, 50);
  // Frame gives the computed place and the recorded fills show the painted one; checking both
  // catches a banner that is measured right but drawn elsewhere.
  fltest::RecordingCanvas c = w.Draw();
  ASSERT_FALSE(c.fills.empty());
  EXPECT_EQ(c.fills.front().x, GetParam().expected.x);
  EXPECT_EQ(c.fills.front().y, GetParam().expected.y);
  EXPECT_TRUE(c.Drew("test banner 320x50"));
}

// The seven positions run as separate tests, each named through PlaceName, so a failure names its
// place directly.
INSTANTIATE_TEST_SUITE_P(Places, BannerPlaceTest,
                         ::testing::Values(PlaceCase{AdPosition::Top, {480, 0}},
                                           PlaceCase{AdPosition::Bottom, {480, 670}},
                                           PlaceCase{AdPosition::TopLeft, {0, 0}},
                                           PlaceCase{AdPosition::TopRight, {960, 0}},
                                           PlaceCase{AdPosition::BottomLeft, {0, 670}},
                                           PlaceCase{AdPosition::BottomRight, {960, 670}},
                                           PlaceCase{AdPosition::Center, {480, 335}}),
                         [](const auto& info) { return PlaceName(info.param.position); });

TEST(BannerViewTest, ACustomBannerSitsAtItsXAndYWithItsOwnSize) {
  fltest::AdWorld w;
  w.net->Mobile().Initialize(fl::MobileAds::kSampleAppId);
  // This overload takes x and y in place of a position. The -3 must come back unchanged: a custom
  // place may lie partly off the window and is not pulled inside.
  auto b = fl::BannerView::Create(*w.net, fl::MobileAds::kSampleBannerId, AdSize::Custom(320, 100), 10, -3);
  b->LoadAd(fl::AdRequest::Builder().Build());
  w.RealSeconds(0.6);
  PixelRect r = b->Frame(800, 600);
  EXPECT_EQ(r.x, 10);
  EXPECT_EQ(r.y, -3);
  EXPECT_EQ(r.w, 320);
  EXPECT_EQ(r.h, 100);
  EXPECT_TRUE(w.Draw().Drew(fl::MobileAds::kSampleBannerId)) << "a tall banner names its ad unit";
}

TEST(BannerViewTest, ASmartBannerSpansTheWindow) {
  fltest::AdWorld w;
  // Nothing is initialized or loaded here, because Frame works from the size, the position and the
  // window passed in.
  auto b = fl::BannerView::Create(*w.net, fl::MobileAds::kSampleBannerId, AdSize::SmartBanner(),
                                  AdPosition::Bottom);
  EXPECT_EQ(b->Frame(1280, 720).w, 1280);
  EXPECT_EQ(b->Frame(1280, 720).h, 50);
  // The height depends on the window: 50 at 720 high and 90 at 1080 high. The bottom place follows
  // from it, 1080 - 90 = 990.
  EXPECT_EQ(b->Frame(1920, 1080).h, 90);
  EXPECT_EQ(b->Frame(1920, 1080).y, 990);
}

TEST(BannerViewTest, HideShowAndDestroyTakeItOffAndBack) {
  fltest::AdWorld w;
  w.net->Mobile().Initialize(fl::MobileAds::kSampleAppId);
  auto b = fl::BannerView::Create(*w.net, fl::MobileAds::kSampleBannerId, AdSize::Banner(), AdPosition::Top);
  int loaded = 0;
  b->OnAdLoaded += [&](fl::AdObject*, const fl::AdEventArgs&) { ++loaded; };
  // Hiding comes before the load on purpose. The load must still finish and raise its event, while
  // the banner stays out of the overlays until Show.
  b->Hide();
  b->LoadAd(fl::AdRequest::Builder().Build());
  w.RealSeconds(0.6);
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(w.overlays.empty()) << "hidden before it loaded, it stays hidden";
  b->Show();
  EXPECT_EQ(w.overlays.size(), 1u);
  b->Hide();
  EXPECT_TRUE(w.overlays.empty());
  b->Show();
  b->LoadAd(fl::AdRequest::Builder().Build());  // a reload answered after the destroy is dropped
  b->Destroy();
  EXPECT_TRUE(w.overlays.empty());
  // One second is longer than a load needs, so a late answer would have raised the count to 2 by
  // now.
  w.RealSeconds(1);
  EXPECT_EQ(loaded, 1);
  b->Show();
  EXPECT_TRUE(w.overlays.empty()) << "a destroyed banner never comes back";
  // Destroy also lets go of the handlers, so whatever they captured is no longer reachable through
  // the banner.
  EXPECT_EQ(b->OnAdLoaded.HandlerCount(), 0u);
}

TEST(BannerViewTest, APressOnTheBannerOpensTheAdvertiser) {
  fltest::AdWorld w;
  w.net->Mobile().Initialize(fl::MobileAds::kSampleAppId);
  auto b =
      fl::BannerView::Create(*w.net, fl::MobileAds::kSampleBannerId, AdSize::Banner(), AdPosition::TopLeft);
  // The handlers append to one shared list, so the test can check the order of the events and not
  // just that they came.
  std::vector<std::string> heard;
  b->OnAdOpening += [&](fl::AdObject*, const fl::AdEventArgs&) { heard.push_back("opening"); };
  b->OnAdLeavingApplication += [&](fl::AdObject*, const fl::AdEventArgs&) { heard.push_back("leaving"); };
  b->OnAdClosed += [&](fl::AdObject*, const fl::AdEventArgs&) { heard.push_back("closed"); };
  b->LoadAd(fl::AdRequest::Builder().Build());
  w.RealSeconds(0.6);
  w.Draw();
  // The banner covers x from 0 to 320 and y from 0 to 50, so a press at x 400 misses and one at x
  // 100 hits. The result tells whether the overlay took the press.
  EXPECT_FALSE(w.overlays[0]->OverlayPress(400, 25)) << "outside the banner";
  EXPECT_TRUE(w.overlays[0]->OverlayPress(100, 25));
  EXPECT_TRUE(heard.empty()) << "events come later, never inside the press";
  w.RealSeconds(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"opening", "leaving", "closed"}));
}

TEST(BannerViewTest, ARequestRemembersItsOptions) {
  fl::AdRequest plain = fl::AdRequest::Builder().Build();
  EXPECT_FALSE(plain.HasOptions());
  // The child tag is set to false explicitly and reads back as false, while the gender, which was
  // not set, has no value at all.
  fl::AdRequest r = fl::AdRequest::Builder()
                        .AddTestDevice(fl::AdRequest::kTestDeviceSimulator)
                        .AddKeyword("motorbike")
                        .TagForChildDirectedTreatment(false)
                        .Build();
  EXPECT_TRUE(r.HasOptions());
  EXPECT_EQ(r.TestDevices(), std::vector<std::string>{"SIMULATOR"});
  EXPECT_EQ(r.Keywords(), std::vector<std::string>{"motorbike"});
  EXPECT_EQ(r.ChildDirected(), false);
  EXPECT_FALSE(r.Gender().has_value());
}

}  // namespace
