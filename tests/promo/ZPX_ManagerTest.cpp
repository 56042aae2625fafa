// The promotion manager against a promotion server on this machine: both sets are read once,
// built and marked complete; bad feeds leave their set incomplete with one log line.

#include <gtest/gtest.h>

#include <set>

#include "platform/core/StateDump.h"
#include "platform/input/Input.h"
#include "platform/store/KeyValueStore.h"
#include "promo/BannerServerFixture.h"
#include "promo/PromoFeeds.h"
#include "promo/ZPX_Manager.h"
#include "support/PromoServerProcess.h"

namespace {

using promotest::AppId;
using promotest::Feed;
using promotest::Link;

// Screens run from 3 down to 1, the order a main set needs; the ascending case below shows the
// reverse being refused. Within a screen the letters fall too, so a result that follows the
// letters shows they were sorted rather than taken in feed order.
const std::string kDescending = Feed({"3b:g3b", "3a:g3a", "2a:g2a", "1c:g1c", "1b:g1b", "1a:g1a"});

// Adds a count by the start of a line to the fixture, for warnings that go on with details a test
// does not want to spell out.
class ZPX_ManagerTest : public promotest::BannerServerFixture {
 protected:
  // Counts lines at exactly Warning level, so an error with the same text is left out. Searching
  // backwards from position 0 can match only at the very start of the line.
  std::size_t WarningsStartingWith(const std::string& prefix) const {
    std::size_t n = 0;
    for (const auto& l : T().rt().Log().Lines())
      if (l.level == fl::LogLevel::Warning && l.text.rfind(prefix, 0) == 0) ++n;
    return n;
  }
};

TEST_F(ZPX_ManagerTest, BothSetsCompleteFromOneRequestEach) {
  ServeFeed(kDescending);
  ZPX_Manager& m = Manager({{"isAd1", true}});
  EXPECT_EQ(ZPX_Manager::Instance.Get(), &m);
  // The requests finish over later frames, so the banner lists mean nothing until both flags are
  // up. ASSERT stops here because the checks below read those lists.
  ASSERT_TRUE(FramesUntil([&] { return m.Main_ZPXReady() && m.Backscreen_ZPXReady(); }));

  // One banner per screen, screen 1 first. Screen 1 holds g1a, g1b, g1c and index 1 picks g1b;
  // screen 2 has only g2a; screen 3 gives g3b, the second of its two.
  EXPECT_EQ(m.Main_BannerURLs, (std::vector<std::string>{Link("g1b"), Link("g2a"), Link("g3b")}));
  EXPECT_EQ(m.Main_BannerImageURLs.size(), 3u);
  const std::set<std::string> all = {Link("g1a"), Link("g1b"), Link("g1c"),
                                     Link("g2a"), Link("g3a"), Link("g3b")};
  // Compared as a set, so the order is left open. A duplicate would slip through here, but the
  // count of 6 in the state dump below rules it out.
  EXPECT_EQ(std::set<std::string>(m.Backscreen_BannerURLs.begin(), m.Backscreen_BannerURLs.end()), all);
  EXPECT_GT(m.MainLastUpdated(), 0.f);
  // The index used for screen 1 is kept in the store under slot 0. The default of -1 tells a
  // missing key from a stored value.
  EXPECT_EQ(T()->Store().GetInt("ZPX_ADSlot_0", -1), 1);
  // Both sets read the same feed, one request each.
  EXPECT_EQ(FeedHits(), 2);
  for (const char* text :
       {"ZPX Manager is awake!", "Updating Installed packages!", "Fetching main banners..",
        "Fetching backscreen banners..", "Main ZPX marked as ready!", "Backscreen ZPX marked as ready!"})
    EXPECT_EQ(Diagnostics(text), 1u) << text;
  EXPECT_EQ(Diagnostics("A set of ZPX ads has completed loading!"), 2u);

  const fl::Json state = fl::MakeStateDump(T().rt())["state"]["ZPX_Manager"];
  EXPECT_EQ(state["Main_ZPXReady"], true);
  EXPECT_EQ(state["Backscreen_ZPXReady"], true);
  EXPECT_EQ(state["Main_BannerURLs"], fl::Json(m.Main_BannerURLs));
  EXPECT_EQ(state["Backscreen_BannerURLs"].size(), 6u);
  EXPECT_EQ(state["InstalledApps"], fl::Json::array());

  // A refresh reuses the feed it read and moves screen 1 on.
  const float before = m.MainLastUpdated();
  m.ResetMainBanners();
  m.ResetBackscreenBanners();
  // The flag must drop at once, or the wait below would end on the old set.
  EXPECT_FALSE(m.Main_ZPXReady());
  ASSERT_TRUE(FramesUntil([&] { return m.Main_ZPXReady() && m.Backscreen_ZPXReady(); }));
  // Index 1 moves to 2, which is g1c.
  EXPECT_EQ(m.Main_BannerURLs.front(), Link("g1c"));
  EXPECT_GT(m.MainLastUpdated(), before);
  EXPECT_EQ(m.Backscreen_BannerURLs.size(), 6u);
  // Still the two requests from the start: the refresh sent none.
  EXPECT_EQ(FeedHits(), 2);
  EXPECT_EQ(Diagnostics("Resetting main banners"), 1u);
}

TEST_F(ZPX_ManagerTest, InstalledGamesAreLeftOutUntilAScreenHasNothingElse) {
  // Filled before the manager is made, so that its installed list holds all four. That leaves g1b
  // and g1c free on screen 1 and nothing free on screens 2 and 3.
  bridge_->installedPackages = {AppId("g2a"), AppId("g1a"), AppId("g3a"), AppId("g3b")};
  ServeFeed(kDescending);
  ZPX_Manager& m = Manager();
  ASSERT_TRUE(FramesUntil([&] { return m.Main_ZPXReady() && m.Backscreen_ZPXReady(); }));
  EXPECT_EQ(m.InstalledApps().size(), 4u);

  // Screens 2 and 3 had only installed games: their re-run offers them, screen 1 still leaves
  // its installed game out (second of g1b, g1c).
  EXPECT_EQ(T()->Log().Count("All games in slot installed (Main) Screen ID: 2"), 1u);
  EXPECT_EQ(T()->Log().Count("All games in slot installed (Main) Screen ID: 3"), 1u);
  EXPECT_EQ(m.Main_BannerURLs, (std::vector<std::string>{Link("g1c"), Link("g2a"), Link("g3b")}));
  // Two screens ran out, yet one re-run serves them both.
  EXPECT_EQ(Diagnostics("Fetching main banners..(This is a re-run to include apps already installed)"), 1u);

  // Two free games are fewer than three: the backscreen re-run adds the installed ones.
  EXPECT_EQ(Diagnostics("Less than 3 games in slot installed (Backscreen)"), 1u);
  EXPECT_EQ(Diagnostics("Fetching backscreen banners..(This is a re-run to include apps already installed)"),
            1u);
  EXPECT_EQ(m.Backscreen_BannerURLs.size(), 6u);
  EXPECT_EQ(FeedHits(), 2);

  // A refresh takes the same re-runs from the feed it kept.
  m.ResetMainBanners();
  m.ResetBackscreenBanners();
  ASSERT_TRUE(FramesUntil([&] { return m.Main_ZPXReady() && m.Backscreen_ZPXReady(); }));
  EXPECT_EQ(m.Main_BannerURLs, (std::vector<std::string>{Link("g1c"), Link("g2a"), Link("g3b")}));
  EXPECT_EQ(m.Backscreen_BannerURLs.size(), 6u);
  // The log is not cleared between the runs, so this is one line from the first build and one from
  // the refresh.
  EXPECT_EQ(T()->Log().Count("All games in slot installed (Main) Screen ID: 2"), 2u);
  EXPECT_EQ(FeedHits(), 2);
}

TEST_F(ZPX_ManagerTest, UnusableFeedsLeaveBothSetsIncompleteWithOneLineEach) {
  struct Case {
    const char* name;
    std::string body;
    int status;
    const char* mainLine;  // start of the one line expected for the main set
  };
  // Each case answers with status 200, so the body alone makes the feed unusable.
  const std::vector<Case> cases = {
      {"not JSON", "{\"slots\": [", 200, "Promotion feed (main) unusable: not valid JSON"},
      {"slots of the wrong type", R"({"slots": {"1a": "x"}})", 200, "Promotion feed (main) unusable"},
      {"entry members of the wrong type", R"({"slots": [{"slotid": 1, "adurl": 2, "imgurl": 3}]})", 200,
       "Promotion feed (main) unusable"},
      {"screens ascending", Feed({"1a:g1a", "2a:g2a"}), 200, "Promotion feed (main) unusable"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ServeFeed(c.body, c.status);
    // Cleared for each case, so the counts below belong to this feed alone.
    T()->Log().Clear();
    ZPX_Manager& m = Manager();
    // There is no flag to wait for when a set stays incomplete, so the test lets everything run
    // out instead.
    Settle();
    EXPECT_FALSE(m.Main_ZPXReady());
    EXPECT_EQ(WarningsStartingWith(c.mainLine), 1u);
    // Together with the line above: the expected warning is there, and it is the only one about
    // the main feed.
    EXPECT_EQ(WarningsStartingWith("Promotion feed (main)"), 1u);
    if (std::string(c.name) == "screens ascending") {
      EXPECT_TRUE(m.Backscreen_ZPXReady());  // nothing wrong with it for the backscreen set
    } else {
      EXPECT_FALSE(m.Backscreen_ZPXReady());
      EXPECT_EQ(WarningsStartingWith("Promotion feed (backscreen)"), 1u);
    }
    // A refresh passes over an incomplete set and nothing asks for the feed again.
    const int hits = FeedHits();
    m.ResetMainBanners();
    Settle();
    EXPECT_EQ(FeedHits(), hits);
    EXPECT_FALSE(m.Main_ZPXReady());
    // The old manager is gone, a frame later, before the next case makes its own.
    T()->Destroy(&m.Object());
    T().Frames(1);
  }
  // Holds even for the ascending feed, whose backscreen set completes: no slot index is saved
  // unless a main set is built.
  EXPECT_TRUE(T()->Store().All().empty());
}

TEST_F(ZPX_ManagerTest, FailedRequestOrAMissingFeedGivesNoBanners) {
  ServeFeed("gone", 404);
  ZPX_Manager& failed = Manager();
  Settle();
  EXPECT_FALSE(failed.Main_ZPXReady());
  EXPECT_FALSE(failed.Backscreen_ZPXReady());
  EXPECT_EQ(T()->Log().Count("Promotion feed (main) request failed: HTTP 404"), 1u);
  T()->Destroy(&failed.Object());
  T().Frames(1);

  // A server that gives no answer at all: the game is played offline. One line says so, at info.
  const std::string nobody = "http://127.0.0.1:" + std::to_string(fltest::FreePort()) + "/ad/1.json";
  ZPX_Manager& offline = Manager({{"ZPX_AdURL", nobody}, {"ZPX_AdURL_Backscreen", nobody}});
  Settle();
  EXPECT_FALSE(offline.Main_ZPXReady() || offline.Backscreen_ZPXReady());
  std::size_t unreachable = 0, failures = 0;
  for (const auto& line : T()->Log().Lines()) {
    if (line.text.rfind("Promotion server not reachable, no banners for now: ", 0) == 0) {
      ++unreachable;
      EXPECT_EQ(line.level, fl::LogLevel::Info);
    }
    if (line.level >= fl::LogLevel::Warning) ++failures;
  }
  // Two requests fail, but the player being offline is reported once for both.
  EXPECT_EQ(unreachable, 1u);
  EXPECT_EQ(failures, 0u);
  T()->Destroy(&offline.Object());
  T().Frames(1);

  ServeFeed(R"({"slots": []})");
  ZPX_Manager& empty = Manager();
  // A valid feed with no entries still completes both sets; they are ready and empty, which
  // callers must tell apart from not ready.
  ASSERT_TRUE(FramesUntil([&] { return empty.Main_ZPXReady() && empty.Backscreen_ZPXReady(); }));
  EXPECT_TRUE(empty.Main_BannerURLs.empty());
  EXPECT_TRUE(empty.Backscreen_BannerURLs.empty());
}

TEST_F(ZPX_ManagerTest, DebugKeyMovesOnlyACompleteMainSet) {
  ServeFeed(kDescending);
  ZPX_Manager& m = Manager({{"isAd1", true}});
  T()->GetInput().QueueKey(fl::KeyCode::G, true);  // while the feed is still being fetched
  T().Frames(1);
  // Released so that the later press counts as a new one.
  T()->GetInput().QueueKey(fl::KeyCode::G, false);
  ASSERT_TRUE(FramesUntil([&] { return m.Main_ZPXReady(); }));
  // The early press is dropped, not kept for later: the set completes without a reset and still
  // starts at g1b.
  EXPECT_EQ(Diagnostics("Resetting main banners"), 0u);
  EXPECT_EQ(m.Main_BannerURLs.front(), Link("g1b"));

  T()->GetInput().QueueKey(fl::KeyCode::G, true);
  T().Frames(1);
  EXPECT_EQ(Diagnostics("Resetting main banners"), 1u);
  ASSERT_TRUE(FramesUntil([&] { return m.Main_ZPXReady(); }));
  EXPECT_EQ(m.Main_BannerURLs.front(), Link("g1c"));
}

TEST_F(ZPX_ManagerTest, InstanceIsTheLatestManagerAndNoneOnceGone) {
  ServeFeed(kDescending);
  ZPX_Manager& first = Manager();
  ZPX_Manager& second = Manager();
  EXPECT_EQ(ZPX_Manager::Instance.Get(), &second);
  T().Frames(1);  // both ask for the feed
  // The current instance goes first, while the older manager is still alive; once both are gone
  // the instance must be none.
  T()->Destroy(&second.Object());
  T()->Destroy(&first.Object());
  T().Frames(1);
  EXPECT_TRUE(ZPX_Manager::Instance.IsNone());
  // Both requests were under way when their managers went, so their answers arrive with no
  // component left to take them.
  Settle();  // their requests finish with nobody to resume
  // The dump keeps its entry for the manager with a null instance, so a reader of the state need
  // not handle a missing key.
  EXPECT_EQ(fl::MakeStateDump(T().rt())["state"]["ZPX_Manager"]["Instance"], nullptr);
}

}  // namespace

namespace {

// Checks the template's own values: no frame is run and no feed is served.
TEST(PromoManagerTemplateTest, TemplateCarriesTheManagerSettings) {
  fltest::TestRuntime t;
  // The registry must know the promotion components before the template that uses them is
  // instantiated.
  RegisterPromoComponents(t->Registry());
  fl::SceneObject* o = t->Instantiate("PromoManager");
  ASSERT_NE(o, nullptr);
  auto* m = o->GetComponent<ZPX_Manager>();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->ZPX_AdURL, "http://127.0.0.1:8642/ad/1.json");
  EXPECT_EQ(m->ZPX_AdURL_Backscreen, m->ZPX_AdURL);
  EXPECT_EQ(m->BundleID, ZPX_Manager::kDefaultBundleID);
  EXPECT_EQ(m->Backscreen_AdLimit, 3);
  EXPECT_TRUE(m->UseCaching);
  // Set during instantiation already, before the first frame.
  EXPECT_EQ(ZPX_Manager::Instance.Get(), m);
}

}  // namespace
