// The rules that build the main and backscreen banner sets from small feeds.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <set>

#include "platform/store/KeyValueStore.h"
#include "promo/BannerSelection.h"
#include "promo/PromoFeeds.h"

namespace {

using promotest::AppId;
using promotest::Feed;
using promotest::FeedOrder;
using promotest::Image;
using promotest::Link;
using promotest::MainOrder;

// Feeds small slot lists to the two selectors and checks the outcome, the chosen links and images,
// the stored rotation indexes and the reported lines. In "3b:g3b" the part before the colon is the
// slot id and the rest names the game. Both fixtures collect callback output in members, so it
// adds up over several Select calls until cleared. After a ReRun outcome a test calls Select again
// with what the first run returned: skip flags for the main set, links and images for the
// backscreen. The last tests check the shuffle by itself.
std::vector<std::size_t> SlotCounts(const BannerSelection::MainResult& r) {
  std::vector<std::size_t> out;
  for (const auto& g : r.groupings) out.push_back(g.SlotIDs().size());
  return out;
}

class MainSelectionTest : public ::testing::Test {
 protected:
  // Reads the current settings and may write the store, so with a rotation flag on, two calls with
  // the same feed can give different banners.
  BannerSelection::MainResult Select(const std::string& feed, const std::vector<bool>& skip = {}) {
    return BannerSelection::SelectMain(MainOrder(feed), skip, settings, store,
                                       [this](const std::string& l) { lines.push_back(l); });
  }
  BannerSelection::MainSettings settings;
  fl::KeyValueStore store;
  std::vector<std::string> lines;
};

TEST_F(MainSelectionTest, GroupingFollowsTheFeedRules) {
  struct Case {
    const char* name;
    std::vector<std::string> feed;  // as served
    std::vector<std::string> installedGames;
    SelectionOutcome outcome;
    std::vector<std::size_t> counts;
  };
  // Screens must be served from the highest down to 1, each in one run and none missing. The
  // counts list screen 1 first, so the first case gives 3, 1, 2. In "long slot ids" the digit next
  // to the letter is the screen: 12b and 11a count as screens 2 and 1.
  const std::vector<Case> cases = {
      {"screens descending",
       {"3b:g3b", "3a:g3a", "2a:g2a", "1c:g1c", "1b:g1b", "1a:g1a"},
       {},
       SelectionOutcome::Chosen,
       {3, 1, 2}},
      {"screens ascending",
       {"1a:g1a", "1b:g1b", "1c:g1c", "2a:g2a", "3a:g3a", "3b:g3b"},
       {},
       SelectionOutcome::Malformed,
       {}},
      {"screen entries apart", {"1b:g1b", "2a:g2a", "1a:g1a"}, {}, SelectionOutcome::Malformed, {}},
      {"a screen missing", {"3a:g3a", "1a:g1a"}, {}, SelectionOutcome::Malformed, {}},
      {"screen zero", {"0a:g0a"}, {}, SelectionOutcome::Malformed, {}},
      {"long slot ids", {"12b:g2b", "11a:g1a"}, {}, SelectionOutcome::Chosen, {1, 1}},
      {"no entries", {}, {}, SelectionOutcome::Chosen, {}},
      {"installed games left out",
       {"2b:g2b", "2a:g2a", "1b:g1b", "1a:g1a"},
       {"g1a", "g2b"},
       SelectionOutcome::Chosen,
       {1, 1}},
      {"a screen all installed", {"2a:g2a", "1a:g1a"}, {"g2a"}, SelectionOutcome::ReRun, {1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    settings.installed.clear();
    for (const auto& g : c.installedGames) settings.installed.push_back(AppId(g));
    const auto r = Select(Feed(c.feed));
    EXPECT_EQ(r.outcome, c.outcome) << r.why;
    if (c.outcome == SelectionOutcome::Malformed) {
      EXPECT_FALSE(r.why.empty());
    } else {
      EXPECT_EQ(SlotCounts(r), c.counts);
    }
    if (c.outcome == SelectionOutcome::Chosen) {
      EXPECT_EQ(r.bannerURLs.size(), c.counts.size());
    }
  }
}

// A missing index acts like 0 and the selection moves on by one before showing. That gives index
// 1, the second entry; on screen 2, which has one entry, it runs past the end and returns to 0.
TEST_F(MainSelectionTest, OneBannerPerScreenInScreenOrder) {
  const auto r = Select(Feed({"3b:g3b", "3a:g3a", "2a:g2a", "1c:g1c", "1b:g1b", "1a:g1a"}));
  ASSERT_EQ(r.outcome, SelectionOutcome::Chosen);
  // Nothing stored: every screen shows its second entry, or its only one.
  EXPECT_EQ(r.bannerURLs, (std::vector<std::string>{Link("g1b"), Link("g2a"), Link("g3b")}));
  EXPECT_EQ(r.imageURLs, (std::vector<std::string>{Image("g1b"), Image("g2a"), Image("g3b")}));
}

TEST_F(MainSelectionTest, RotationWalksTheScreenAndIsStoredOnlyWithItsFlag) {
  const std::string feed = Feed({"1c:g1c", "1b:g1b", "1a:g1a"});
  settings.isAd[0] = true;
  const std::vector<std::string> shown = {"g1b", "g1c", "g1a", "g1b"};
  // The stored index is that of the banner just shown, and the next call moves on from it: 1, 2,
  // then past the last entry back to 0.
  const std::vector<int> stored = {1, 2, 0, 1};
  for (std::size_t i = 0; i < shown.size(); ++i) {
    SCOPED_TRACE(i);
    const auto r = Select(feed);
    ASSERT_EQ(r.bannerURLs, std::vector<std::string>{Link(shown[i])});
    // The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(store.GetInt("ZPX_ADSlot_0", -1), stored[i]);
  }

  fl::KeyValueStore fresh;
  settings.isAd[0] = false;
  for (int i = 0; i < 3; ++i) {
    const auto r = BannerSelection::SelectMain(MainOrder(feed), {}, settings, fresh, nullptr);
    EXPECT_EQ(r.bannerURLs, std::vector<std::string>{Link("g1b")});
  }
  EXPECT_TRUE(fresh.All().empty());
}

TEST_F(MainSelectionTest, FlagsCoverScreensOneToFiveOnly) {
  std::vector<std::string> feed;
  for (int s = 6; s >= 1; --s)
    for (char l : {'b', 'a'}) feed.push_back(std::to_string(s) + l + ":g" + std::to_string(s) + l);
  // Flags and keys both count from 0, so the flags for screens 2 and 5 write ZPX_ADSlot_1 and
  // ZPX_ADSlot_4. Screen 6 has no flag; its stored 0 would become 1 if it were written.
  settings.isAd = {false, true, false, false, true};
  store.SetInt("ZPX_ADSlot_5", 0);  // screen 6: read, never written
  Select(Feed(feed));
  EXPECT_EQ(store.All(),
            (std::map<std::string, int>{{"ZPX_ADSlot_1", 1}, {"ZPX_ADSlot_4", 1}, {"ZPX_ADSlot_5", 0}}));
}

TEST_F(MainSelectionTest, StoredIndexOutsideTheScreenStartsAtTheFirstEntry) {
  const std::string feed = Feed({"1c:g1c", "1b:g1b", "1a:g1a"});
  // With three entries, 2 is a valid index whose successor is past the end, 7 and -5 are outside
  // from the start, and INT_MAX cannot be raised by one without overflowing an int.
  for (int storedIndex : {7, 2, -5, INT_MAX}) {
    SCOPED_TRACE(storedIndex);
    store.SetInt("ZPX_ADSlot_0", storedIndex);
    const auto r = Select(feed);
    EXPECT_EQ(r.bannerURLs, std::vector<std::string>{Link("g1a")});
  }
}

TEST_F(MainSelectionTest, AScreenAllInstalledIsOfferedAgainOnTheReRun) {
  const std::string feed = Feed({"3b:g3b", "3a:g3a", "2b:g2b", "2a:g2a", "1b:g1b", "1a:g1a"});
  settings.installed = {AppId("g1a"), AppId("g2a"), AppId("g2b"), AppId("g3a")};

  const auto first = Select(feed);
  ASSERT_EQ(first.outcome, SelectionOutcome::ReRun);
  // One flag per screen, counted from 0, while the reported line numbers screens from 1: the
  // middle flag is screen 2.
  EXPECT_EQ(first.skipInstalledCheck, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(lines, std::vector<std::string>{"All games in slot installed (Main) Screen ID: 2"});
  EXPECT_TRUE(first.bannerURLs.empty());

  lines.clear();
  const auto again = Select(feed, first.skipInstalledCheck);
  ASSERT_EQ(again.outcome, SelectionOutcome::Chosen) << again.why;
  EXPECT_EQ(SlotCounts(again), (std::vector<std::size_t>{1, 2, 1}));
  // Screens 1 and 3 still leave their installed game out; screen 2 shows its second game.
  EXPECT_EQ(again.bannerURLs, (std::vector<std::string>{Link("g1b"), Link("g2b"), Link("g3b")}));
  EXPECT_TRUE(lines.empty());
}

TEST_F(MainSelectionTest, OwnGameNeverEntersAndAnEmptyScreenOnTheReRunBreaksTheSet) {
  settings.bundleId = AppId("flipline");
  const auto r = Select(Feed({"1b:flipline", "1a:racer"}));
  ASSERT_EQ(r.outcome, SelectionOutcome::Chosen);
  EXPECT_EQ(r.bannerURLs, std::vector<std::string>{Link("racer")});

  // Screen 2 holds nothing but the own game. The re-run lifts the installed check but not the
  // own-game rule, so the screen is empty again and the set is malformed instead of asking for a
  // third run.
  const std::string ownOnly = Feed({"2a:flipline", "1a:racer"});
  const auto first = Select(ownOnly);
  ASSERT_EQ(first.outcome, SelectionOutcome::ReRun);
  const auto again = Select(ownOnly, first.skipInstalledCheck);
  EXPECT_EQ(again.outcome, SelectionOutcome::Malformed);
  EXPECT_EQ(lines.size(), 2u);  // the screen is reported on both runs

  settings.bundleId.clear();  // no bundle id set names no game
  EXPECT_EQ(Select(ownOnly).outcome, SelectionOutcome::Chosen);
}

// The empty string occurs in every string, so a plain substring search would find it in each link
// and take every game as installed. Empty ids are passed over, and the ids after them still count.
TEST(MainSelectionEmptyInstalledTest, EmptyIdsNameNoGame) {
  EXPECT_FALSE(BannerSelection::LinkNamesAny(Link("racer"), {""}));
  EXPECT_TRUE(BannerSelection::LinkNamesAny(Link("racer"), {"", AppId("racer")}));
  EXPECT_FALSE(BannerSelection::LinkNamesAny(Link("racer"), {}));
}

class BackscreenSelectionTest : public ::testing::Test {
 protected:
  // The 3 is the number of games below which a first run asks for a re-run. The urls and images
  // carry the first run's picks into the second.
  BannerSelection::BackscreenResult Select(const std::vector<PromoEntry>& entries, bool reRun,
                                           std::vector<std::string> urls = {},
                                           std::vector<std::string> images = {}) {
    return BannerSelection::SelectBackscreen(
        entries, reRun, installed, 3, std::move(urls), std::move(images), random,
        [this](const std::string& l) { lines.push_back(l); },
        [this](const std::string& d) { diagnostics.push_back(d); });
  }
  std::vector<std::string> installed;
  std::mt19937 random{7};
  std::vector<std::string> lines;
  std::vector<std::string> diagnostics;
};

TEST_F(BackscreenSelectionTest, FiveGamesThreeInstalledTakeAReRunAndMixAllFive) {
  const auto entries = FeedOrder(Feed({"3a:a", "2a:b", "1a:c", "1b:d", "12c:e"}));
  installed = {AppId("a"), AppId("c"), AppId("e")};

  const auto first = Select(entries, false);
  ASSERT_EQ(first.outcome, SelectionOutcome::ReRun);
  EXPECT_EQ(first.bannerURLs, (std::vector<std::string>{Link("b"), Link("d")}));  // feed order, not shuffled
  EXPECT_EQ(diagnostics, std::vector<std::string>{"Less than 3 games in slot installed (Backscreen)"});
  // One line per entry, installed or not, holding its screen digit; 12c gives 2.
  EXPECT_EQ(lines, (std::vector<std::string>{"3", "2", "1", "1", "2"}));

  // The two links from the first run go back in and the three installed games join them, 2 + 3 =
  // 5. The size check also shows that b and d are not taken twice.
  const auto again = Select(entries, true, first.bannerURLs, first.imageURLs);
  ASSERT_EQ(again.outcome, SelectionOutcome::Chosen);
  ASSERT_EQ(again.bannerURLs.size(), 5u);
  std::set<std::string> games(again.bannerURLs.begin(), again.bannerURLs.end());
  EXPECT_EQ(games, (std::set<std::string>{Link("a"), Link("b"), Link("c"), Link("d"), Link("e")}));
  for (std::size_t i = 0; i < 5; ++i) {
    const std::string game = again.bannerURLs[i].substr(again.bannerURLs[i].rfind('.') + 1);
    EXPECT_EQ(again.imageURLs[i], Image(game));  // links and images stay paired
  }
  EXPECT_EQ(diagnostics.size(), 1u);  // a re-run never asks for another
}

TEST_F(BackscreenSelectionTest, OwnGameIsWelcomeButASecondLinkToOneGameIsNot) {
  fl::Json slots = fl::Json::array(
      {promotest::Entry("1a:flipline"), promotest::Entry("1b:racer"), promotest::Entry("2a:moto")});
  // The same game under a different link text: the app id decides, not the whole link. The first
  // link is the one kept, and the three games left are just enough to finish without a re-run.
  slots.push_back(
      {{"slotid", "2b"}, {"adurl", "market://details?id=" + AppId("racer")}, {"imgurl", "x.png"}});
  const auto r = Select(
      PromoFeed::ReadEntries(fl::JsonNode::Parse(fl::Json{{"slots", slots}}.dump()), nullptr).value(), false);
  ASSERT_EQ(r.outcome, SelectionOutcome::Chosen);
  std::set<std::string> games(r.bannerURLs.begin(), r.bannerURLs.end());
  EXPECT_EQ(games, (std::set<std::string>{Link("flipline"), Link("racer"), Link("moto")}));
}

TEST_F(BackscreenSelectionTest, AcceptedLinkWithoutAnIdBreaksTheSet) {
  fl::Json slots = fl::Json::array({promotest::Entry("1a:racer")});
  slots.push_back({{"slotid", "1b"}, {"adurl", "https://play.example.com/racer"}, {"imgurl", "x.png"}});
  const auto entries =
      PromoFeed::ReadEntries(fl::JsonNode::Parse(fl::Json{{"slots", slots}}.dump()), nullptr).value();
  // Two entries are fewer than 3, yet the outcome is Malformed: a link without an id outweighs the
  // need for a re-run.
  EXPECT_EQ(Select(entries, false).outcome, SelectionOutcome::Malformed);

  // Left out as installed, it is never looked at on a first run; its re-run takes it and fails.
  installed = {"play.example.com/racer"};
  const auto first = Select(entries, false);
  ASSERT_EQ(first.outcome, SelectionOutcome::ReRun);
  EXPECT_EQ(Select(entries, true, first.bannerURLs, first.imageURLs).outcome, SelectionOutcome::Malformed);
}

TEST_F(BackscreenSelectionTest, NoEntriesCompleteEmptyAfterTheReRun) {
  // Zero games are below the minimum, so the first run asks for a re-run as usual; the re-run has
  // no minimum to meet and finishes with nothing.
  const auto first = Select({}, false);
  ASSERT_EQ(first.outcome, SelectionOutcome::ReRun);
  const auto again = Select({}, true);
  EXPECT_EQ(again.outcome, SelectionOutcome::Chosen);
  EXPECT_TRUE(again.bannerURLs.empty());
}

TEST(BannerShuffleTest, EveryOrderIsEquallyLikely) {
  std::mt19937 random(12345);
  std::map<std::vector<std::string>, int> seen;
  constexpr int kRounds = 6000;
  for (int i = 0; i < kRounds; ++i) {
    std::vector<std::string> a = {"x", "y", "z"};
    std::vector<std::string> b = {"X", "Y", "Z"};
    BannerSelection::Shuffle(a, b, random);
    // Each upper-case letter must sit where its lower-case partner does, which shows that both
    // lists were reordered alike.
    for (std::size_t k = 0; k < 3; ++k) ASSERT_EQ(b[k][0], a[k][0] - 'a' + 'A');
    ++seen[a];
  }
  // Three items have 3 x 2 x 1 = 6 orders, so each is expected about 1000 times in 6000 rounds.
  ASSERT_EQ(seen.size(), 6u);
  for (const auto& [order, count] : seen) EXPECT_NEAR(count, kRounds / 6, 80);  // about 3 standard deviations
}

TEST(BannerShuffleTest, SameSeedSameOrder) {
  // Each call makes its own engine, so the order depends on the seed alone and not on earlier
  // calls.
  auto once = [](unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::string> a = {"1", "2", "3", "4", "5", "6"}, b = a;
    BannerSelection::Shuffle(a, b, random);
    return a;
  };
  EXPECT_EQ(once(99), once(99));
  EXPECT_NE(once(99), once(100));
}

}  // namespace
