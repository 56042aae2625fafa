// Banner slots: hidden until their set is complete and holds an image for them, then showing the
// banner untinted, picking up the new image after each refresh without going blank, and opening
// the banner's link when pressed.

#include <gtest/gtest.h>

#include "promo/BannerServerFixture.h"
#include "promo/ZPX_Handler.h"

namespace {

using promotest::Link;

// Runs ZPX_Handler components on real widgets, with the fixture's local server and manager behind
// them. A test usually serves a feed, creates the manager, builds its slots, and then advances
// frames until the set is ready plus a few more for the handlers to react. The result is read back
// from the widget: its tint tells hidden from shown, and its texture's width tells which game it
// shows. Presses travel through the widget's onPress entry to FncBtnPress, and links_ records what
// was opened. The template test at the end uses a plain runtime instead.
class ZPX_HandlerTest : public promotest::BannerServerFixture {
 protected:
  void SetUp() override {
    BannerServerFixture::SetUp();
    // Each game gets its own width, so for example a slot 42 wide is showing g2a.
    for (const auto& [game, width] :
         std::map<std::string, int>{{"g1a", 40}, {"g1b", 41}, {"g1c", 43}, {"g2a", 42}})
      ServePicture(game + ".png", fltest::PngBytes(width, 10));
  }
  // The press entry finds its target by object name, so a test gives each of its slots a different
  // one.
  fl::UITexture& Slot(const std::string& name, int bannerID, bool backscreen = false) {
    fl::SceneObject* o = T().Build(
        {{"name", name},
         {"components",
          fl::Json::array(
              {{{"type", "UITexture"}, {"onPress", {{"object", name}, {"method", "FncBtnPress"}}}},
               {{"type", "ZPX_Handler"}, {"bannerID", bannerID}, {"backscreen_ad", backscreen}}})}});
    return *o->GetComponent<fl::UITexture>();
  }
  static bool Hidden(const fl::UITexture& t) { return t.Tint() == ZPX_Handler::kHiddenTint; }
  static bool Shown(const fl::UITexture& t) { return t.Tint() == ZPX_Handler::kShownTint; }
  // Gives -1 without a texture, which cannot be mistaken for a picture's width.
  static int Width(const fl::UITexture& t) { return t.MainTexture() ? t.MainTexture()->Width() : -1; }
};

TEST_F(ZPX_HandlerTest, SlotsShowTheirBannerOnceTheSetIsCompleteAndOpenItsLink) {
  ServeFeed(LocalFeed({"2a:g2a", "1a:g1a"}));
  ZPX_Manager& m = Manager();
  fl::UITexture& screen2 = Slot("Screen2", 2);
  fl::UITexture& back1 = Slot("Back1", 1, true);
  fl::UITexture& back3 = Slot("Back3", 3, true);  // only two backscreen banners exist
  // Banner ids count from 1, so 0 lies before the first banner and 9 past the last.
  fl::UITexture& none = Slot("None", 0);
  fl::UITexture& past = Slot("Past", 9);
  const std::vector<fl::UITexture*> all = {&screen2, &back1, &back3, &none, &past};
  for (auto* s : all) EXPECT_TRUE(Hidden(*s));

  // Before the set is complete a press only says it was clicked.
  screen2.Press();
  EXPECT_TRUE(T()->Log().Contains("Screen2: I am clicked."));
  EXPECT_TRUE(links_->Opened().empty());
  // The index text is missing because the press ended before a banner was looked up.
  EXPECT_FALSE(T()->Log().Contains("BannerIndex>>>>>>>>>>>2"));

  ASSERT_TRUE(FramesUntil([&] { return BothReady(m); }));
  // The handlers get two frames after the set is ready to take over their texture.
  T().Frames(2);
  EXPECT_TRUE(Shown(screen2));
  EXPECT_EQ(Width(screen2), 42);
  EXPECT_EQ(screen2.MainTexture(), m.GetAdTexture(2, false));
  EXPECT_TRUE(Shown(back1));
  EXPECT_EQ(back1.MainTexture(), m.GetAdTexture(1, true));
  for (auto* s : {&back3, &none, &past}) {
    EXPECT_TRUE(Hidden(*s));
    EXPECT_EQ(s->MainTexture(), nullptr);
  }

  screen2.Press();
  EXPECT_EQ(links_->Opened(), (std::vector<std::string>{Link("g2a")}));
  // Both sets are ready by now, but these ids lie past the end and have no link, so the count
  // below stays at one.
  past.Press();
  back3.Press();
  EXPECT_EQ(links_->Opened().size(), 1u);
  EXPECT_TRUE(T()->Log().Contains("Past: I am clicked."));
}

TEST_F(ZPX_HandlerTest, AfterARefreshTheNewImageIsShownWithinTwoFramesWithoutGoingBlank) {
  ServeFeed(LocalFeed({"1c:g1c", "1b:g1b", "1a:g1a"}));
  ZPX_Manager& m = MainOnlyManager({{"isAd1", true}});
  fl::UITexture& slot = Slot("Screen1", 1);
  ASSERT_TRUE(FramesUntil([&] { return m.Main_ZPXReady(); }));
  T().Frames(2);
  ASSERT_TRUE(Shown(slot));
  int shownWidth = Width(slot);
  EXPECT_EQ(shownWidth, 41);  // the second game of the screen

  for (int refresh = 0; refresh < 3; ++refresh) {
    SCOPED_TRACE(refresh);
    m.ResetMainBanners();
    bool blank = false;
    // The flag is sticky and is updated before readiness is tested, so it also covers the frame in
    // which the set turns ready: until then the slot must keep the old width.
    ASSERT_TRUE(FramesUntil([&] {
      blank = blank || !Shown(slot) || Width(slot) != shownWidth;
      return m.Main_ZPXReady();
    }));
    EXPECT_FALSE(blank);  // the old banner stays while the set is rebuilt
    const int expected = m.GetAdTexture(1, false)->Width();
    // The refresh has to pick another game of the screen; with the same picture the checks below
    // could not tell a new image from the old one.
    EXPECT_NE(expected, shownWidth);
    T().Frames(2);
    EXPECT_TRUE(Shown(slot));
    EXPECT_EQ(Width(slot), expected);
    shownWidth = expected;
  }
}

TEST_F(ZPX_HandlerTest, ALeftOutScreenStaysHiddenButItsPressStillOpensTheLink) {
  ServeFeed(LocalFeed({"2a:g2a", "1a:g1a"}));
  // Screen 1 keeps its place and link in the set but gets an empty placeholder as its picture, so
  // the slot has nothing to show while a press still finds the link.
  ZPX_Manager& m = MainOnlyManager({{"includedScreenIDs", {2}}});
  fl::UITexture& screen1 = Slot("Screen1", 1);
  ASSERT_TRUE(FramesUntil([&] { return m.Main_ZPXReady(); }));
  T().Frames(3);
  EXPECT_TRUE(Hidden(screen1));
  screen1.Press();
  EXPECT_EQ(links_->Opened(), (std::vector<std::string>{Link("g1a")}));
}

TEST_F(ZPX_HandlerTest, EachSlotWaitsForItsOwnSetFrameByFrame) {
  ServeFeed(LocalFeed({"2a:g2a", "1a:g1a"}));
  ZPX_Manager& m = MainOnlyManager();  // the backscreen set never completes
  fl::UITexture& main1 = Slot("Main1", 1);
  fl::UITexture& back1 = Slot("Back1", 1, true);
  int framesBeforeReady = 0;
  bool shownEarly = false;
  // Returns before the tint check once the set is ready, so shownEarly covers just the frames
  // before that.
  ASSERT_TRUE(FramesUntil([&] {
    if (m.Main_ZPXReady()) return true;
    ++framesBeforeReady;
    shownEarly = shownEarly || !Hidden(main1) || !Hidden(back1);
    return false;
  }));
  // Without at least one such frame the shownEarly check would pass without having looked at
  // anything.
  EXPECT_GT(framesBeforeReady, 0);
  EXPECT_FALSE(shownEarly);
  T().Frames(2);
  EXPECT_TRUE(Shown(main1));
  EXPECT_EQ(Width(main1), 40);
  Settle();
  EXPECT_FALSE(m.Backscreen_ZPXReady());
  EXPECT_TRUE(Hidden(back1));
  back1.Press();
  EXPECT_TRUE(links_->Opened().empty());
}

TEST_F(ZPX_HandlerTest, ASetWhoseFeedFailedKeepsItsSlotsHidden) {
  ZPX_Manager& m = Manager(
      {{"ZPX_AdURL", Base() + "/ad/missing.json"}, {"ZPX_AdURL_Backscreen", Base() + "/ad/missing.json"}});
  fl::UITexture& slot = Slot("Screen1", 1);
  Settle();
  // A refresh after the failed feed must not complete the set either.
  m.ResetMainBanners();
  Settle();
  EXPECT_FALSE(m.Main_ZPXReady());
  EXPECT_TRUE(Hidden(slot));
  slot.Press();
  EXPECT_TRUE(links_->Opened().empty());
}

}  // namespace

namespace {

TEST(BannerSlotTemplateTest, SlotTemplatesStartHiddenAndPressTheirHandler) {
  fltest::TestRuntime t;
  // No manager exists here, so the checks see the templates' own starting values.
  for (const auto& [name, backscreen, width, height] :
       {std::tuple{"BannerSlot", false, 512.f, 128.f}, std::tuple{"BackscreenSlot", true, 256.f, 256.f}}) {
    SCOPED_TRACE(name);
    fl::SceneObject* o = t->Instantiate(name);
    ASSERT_NE(o, nullptr);
    auto* widget = o->GetComponent<fl::UITexture>();
    auto* handler = o->GetComponent<ZPX_Handler>();
    ASSERT_TRUE(widget && handler);
    EXPECT_EQ(handler->backscreen_ad, backscreen);
    EXPECT_EQ(handler->bannerID, 1);
    // The handler must point to the widget on its own object.
    EXPECT_EQ(handler->TextureZpx.Get(), widget);
    EXPECT_EQ(widget->Tint(), ZPX_Handler::kHiddenTint);
    EXPECT_EQ(widget->size.x, width);
    EXPECT_EQ(widget->size.y, height);
    // One entry, so a press calls the handler once.
    ASSERT_EQ(widget->onPress.size(), 1u);
    EXPECT_EQ(widget->onPress[0].method, "FncBtnPress");
  }
}

}  // namespace
