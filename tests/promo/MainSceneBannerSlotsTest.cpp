// The banner slots of the main scene: three main banners on the main menu (one per screen of the
// sample feed), three backscreen tiles on the level select and on the game-over screen, each
// pressing its own handler, none covering a button; and, against a promotion server, each slot
// showing its banner once its set is complete and opening the banner's link when pressed.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>

#include "platform/core/BuildList.h"
#include "platform/ui/UICanvas.h"
#include "platform/ui/UITexture.h"
#include "promo/BannerServerFixture.h"
#include "promo/ZPX_Handler.h"

namespace {

namespace fs = std::filesystem;
using promotest::Link;

// Loads the game's Main scene and treats any object with a ZPX_Handler below a listed screen as a
// banner slot. The first two tests walk the screens in kScreens and check wiring and layout on the
// freshly loaded scene, without running a frame. The fixture further down points the scene's
// manager at a local server, runs frames until the manager reports its sets ready, and then
// compares each slot's tint, texture and opened link with what the manager or the served feed
// gives.
struct Expected {
  const char* screen;
  const char* prefix;  // the slots are named prefix + bannerID
  bool backscreen;
};
const std::vector<Expected> kScreens = {{"GUI/MainMenu", "Banner", false},
                                        {"GUI/LevelSelect", "Tile", true},
                                        {"GUI/GameOverScreen", "Tile", true}};

// Visits o itself before its children, so components on the screen object count too.
void Walk(fl::SceneObject& o, const std::function<void(fl::SceneObject&)>& f) {
  f(o);
  for (fl::Transform* c : o.GetTransform().Children()) Walk(c->Object(), f);
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: with a from x
// 0 to 100 and b starting at 100, 100 < 100 is false.
bool Overlap(const fl::Rect& a, const fl::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

int MainSceneIndex(fltest::TestRuntime& t) { return t->Build().IndexOf("Main"); }

// Screens of the sample feed, from its "slotid"s.
std::set<int> SampleFeedScreens() {
  std::ifstream in(fs::path(FLIPLINE_SOURCE_DATA_DIR) / "promo" / "ad" / "1.json");
  const fl::Json feed = fl::Json::parse(in);
  std::set<int> screens;
  for (const auto& e : feed["slots"]) {
    const std::string id = e["slotid"];
    // The last character but one is the screen: "3b" gives '3' - '0' = 3. Only one digit is read,
    // so the ids need a single-digit screen followed by one letter.
    screens.insert(id[id.size() - 2] - '0');
  }
  return screens;
}

TEST(MainSceneBannerSlotsTest, EveryScreenHasItsSlotsPressingTheirOwnHandler) {
  fltest::TestRuntime t;
  t->LoadSceneNow(MainSceneIndex(t));
  ASSERT_NE(t->FindAny("PromoManager")->GetComponent<ZPX_Manager>(), nullptr);
  const std::set<int> feedScreens = SampleFeedScreens();
  // Guards the comparison below, which an empty feed and a menu without slots would otherwise
  // satisfy.
  ASSERT_GE(feedScreens.size(), 3u);

  for (const Expected& e : kScreens) {
    SCOPED_TRACE(e.screen);
    fl::SceneObject* screen = t->FindAny(e.screen);
    ASSERT_NE(screen, nullptr);
    std::set<int> ids;
    // A failed ASSERT inside this lambda leaves only the lambda, so the walk goes on with the
    // remaining objects.
    Walk(*screen, [&](fl::SceneObject& o) {
      auto* handler = o.GetComponent<ZPX_Handler>();
      if (!handler) return;
      SCOPED_TRACE(o.Name());
      EXPECT_EQ(handler->backscreen_ad, e.backscreen);
      EXPECT_EQ(o.Name(), e.prefix + std::to_string(handler->bannerID));
      ids.insert(handler->bannerID);
      auto* widget = o.GetComponent<fl::UITexture>();
      ASSERT_NE(widget, nullptr);
      // No frame has run yet, so this is the tint stored in the scene: a slot has to start hidden.
      EXPECT_EQ(widget->Tint(), ZPX_Handler::kHiddenTint);
      ASSERT_EQ(widget->onPress.size(), 1u);
      EXPECT_EQ(widget->onPress[0].method, "FncBtnPress");
      // The target is looked up by its stored path and must be this very object. Both backscreen
      // screens have tiles of the same names, so a path into the other screen would fail here.
      EXPECT_EQ(t->FindAny(widget->onPress[0].object), &o) << widget->onPress[0].object;
    });
    // The main menu has a slot for every screen of the sample feed; a backscreen row has one
    // per banner of the backscreen set.
    if (e.backscreen) {
      const auto* m = t->FindAny("PromoManager")->GetComponent<ZPX_Manager>();
      std::set<int> positions;
      // Backscreen ids are positions in the set, not feed screens: a limit of 3 expects {1, 2, 3}.
      for (int i = 1; i <= m->Backscreen_AdLimit; ++i) positions.insert(i);
      EXPECT_EQ(ids, positions);
    } else {
      EXPECT_EQ(ids, feedScreens);
    }
  }
}

TEST(MainSceneBannerSlotsTest, SlotsStayOnScreenAndCoverNoButton) {
  fltest::TestRuntime t;
  t->LoadSceneNow(MainSceneIndex(t));
  const auto* canvas = t->FindAny("GUI")->GetComponent<fl::UICanvas>();
  ASSERT_NE(canvas, nullptr);
  // The window sizes the settings offer, a 4:3 screen and a wide one.
  for (const auto& [w, h] :
       std::vector<std::pair<int, int>>{{1280, 720}, {960, 540}, {1920, 1080}, {1024, 768}, {2560, 1080}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    const float scale = canvas->ScaleFor(w, h);
    // Rectangles are computed from the widget's fields for a given window size, so every size can
    // be checked without resizing a window or drawing a frame.
    auto rectOf = [&](const fl::UITexture& u) {
      return fl::UIWidget::Layout(u.anchor, u.pivot, u.offset, u.size, scale, w, h);
    };
    for (const Expected& e : kScreens) {
      SCOPED_TRACE(e.screen);
      std::vector<std::pair<std::string, fl::Rect>> slots, buttons;
      Walk(*t->FindAny(e.screen), [&](fl::SceneObject& o) {
        auto* widget = o.GetComponent<fl::UITexture>();
        if (!widget) return;
        // The handler test must come first: slots have an onPress entry as well, and would
        // otherwise land among the buttons and be reported as covering themselves.
        if (o.GetComponent<ZPX_Handler>())
          slots.push_back({o.Name(), rectOf(*widget)});
        else if (!widget->onPress.empty())
          buttons.push_back({o.Name(), rectOf(*widget)});
      });
      // Exact counts are asserted so that the loops below cannot pass by having nothing to
      // compare.
      ASSERT_EQ(slots.size(), 3u);
      ASSERT_GE(buttons.size(), 1u);
      for (std::size_t i = 0; i < slots.size(); ++i) {
        const auto& [name, r] = slots[i];
        EXPECT_GE(r.x, 0) << name;
        EXPECT_GE(r.y, 0) << name;
        EXPECT_LE(r.x + r.width, w) << name;
        EXPECT_LE(r.y + r.height, h) << name;
        for (const auto& [button, b] : buttons) EXPECT_FALSE(Overlap(r, b)) << name << " covers " << button;
        // Starting at i + 1 checks each pair once (0-1, 0-2, 1-2) and never a slot against itself.
        for (std::size_t j = i + 1; j < slots.size(); ++j)
          EXPECT_FALSE(Overlap(r, slots[j].second)) << name << " and " << slots[j].first;
      }
    }
  }
}

// The main scene against this machine's promotion server, its manager pointed there before its
// first frame.
class MainSceneBannersTest : public promotest::BannerServerFixture {
 protected:
  // The base set-up comes first because it starts the server whose port goes into the feed's
  // picture links and the manager's URLs.
  void SetUp() override {
    BannerServerFixture::SetUp();
    // Names carry no "?1500" stamp: the server matches the path alone, so a request for
    // /img/g1a.png?1500 finds "g1a.png".
    for (const auto& [game, width] :
         std::map<std::string, int>{{"g1a", 40}, {"g1b", 41}, {"g2a", 42}, {"g3a", 43}, {"g3b", 44}})
      ServePicture(game + ".png", fltest::PngBytes(width, 10));
    ServeFeed(LocalFeed({"3b:g3b", "3a:g3a", "2a:g2a", "1b:g1b", "1a:g1a"}));
    T()->LoadSceneNow(MainSceneIndex(T()));
    manager_ = T()->FindAny("PromoManager")->GetComponent<ZPX_Manager>();
    manager_->ZPX_AdURL = FeedUrl();
    // Both sets read the same feed, so the backscreen tiles come from the same five games as the
    // main banners.
    manager_->ZPX_AdURL_Backscreen = FeedUrl();
  }
  // The path must name an existing object with a UITexture, since neither lookup is checked.
  fl::UITexture& Widget(const std::string& path) {
    return *T()->FindAny(path)->GetComponent<fl::UITexture>();
  }
  ZPX_Manager* manager_ = nullptr;
};

TEST_F(MainSceneBannersTest, MainMenuBannersShowOnceTheirSetIsCompleteAndOpenTheirLinks) {
  const std::vector<std::string> banners = {"GUI/MainMenu/Banner1", "GUI/MainMenu/Banner2",
                                            "GUI/MainMenu/Banner3"};
  bool shownEarly = false;
  // The callback is also a probe: FramesUntil runs it before each frame, and while the main set is
  // incomplete it looks at all three tints. shownEarly stays true once set, so a banner that shows
  // for a single frame is still caught.
  ASSERT_TRUE(FramesUntil([&] {
    if (!manager_->Main_ZPXReady())
      for (const auto& b : banners) shownEarly = shownEarly || Widget(b).Tint() != ZPX_Handler::kHiddenTint;
    return manager_->Main_ZPXReady();
  }));
  EXPECT_FALSE(shownEarly);
  // Gives the handlers two frames after the set became ready to put up their tint and texture.
  T().Frames(2);
  for (std::size_t i = 0; i < banners.size(); ++i) {
    SCOPED_TRACE(banners[i]);
    const fl::UITexture& w = Widget(banners[i]);
    EXPECT_EQ(w.Tint(), ZPX_Handler::kShownTint);
    // Asserted before the comparison, since two missing textures would compare equal.
    ASSERT_TRUE(w.MainTexture());
    // Banner ids start at 1, so index 0 asks for banner 1.
    EXPECT_EQ(w.MainTexture(), manager_->GetAdTexture(static_cast<int>(i) + 1, false));
  }
  // Screen 1 and 3 show their second game (the template stores the rotation), screen 2 its only one.
  Widget("GUI/MainMenu/Banner1").Press();
  Widget("GUI/MainMenu/Banner2").Press();
  Widget("GUI/MainMenu/Banner3").Press();
  EXPECT_EQ(links_->Opened(), (std::vector<std::string>{Link("g1b"), Link("g2a"), Link("g3b")}));
}

TEST_F(MainSceneBannersTest, BackscreenTilesShowWhenTheirScreenOpensAndOpenTheirLinks) {
  ASSERT_TRUE(FramesUntil([&] { return BothReady(*manager_); }));
  const std::set<std::string> feedLinks = {Link("g1a"), Link("g1b"), Link("g2a"), Link("g3a"), Link("g3b")};
  for (const char* screen : {"GUI/LevelSelect", "GUI/GameOverScreen"}) {
    SCOPED_TRACE(screen);
    // Opened links add up over both screens: the second screen starts at 3, so after its second
    // tile the count must be 5.
    const std::size_t before = links_->Opened().size();
    // The set was complete before this screen opened, so the tiles must pick up an already
    // finished set and cannot rely on seeing it become ready.
    T()->FindAny(screen)->SetActive(true);
    T().Frames(2);
    std::set<std::string> opened;
    for (int n = 1; n <= 3; ++n) {
      const std::string path = std::string(screen) + "/Tile" + std::to_string(n);
      SCOPED_TRACE(path);
      fl::UITexture& w = Widget(path);
      EXPECT_EQ(w.Tint(), ZPX_Handler::kShownTint);
      EXPECT_EQ(w.MainTexture(), manager_->GetAdTexture(n, true));
      w.Press();
      // Asserted so that back() below is the link of this press and not one left from an earlier
      // tile.
      ASSERT_EQ(links_->Opened().size(), before + n);
      EXPECT_EQ(links_->Opened().back(), manager_->GetAdURL(n, true));
      opened.insert(links_->Opened().back());
    }
    EXPECT_EQ(opened.size(), 3u);  // three different games
    // Which three of the five games are chosen is left open; each link only has to belong to the
    // feed.
    for (const auto& l : opened) EXPECT_TRUE(feedLinks.count(l)) << l;
    T()->FindAny(screen)->SetActive(false);
  }
}

}  // namespace
