// Reading the promotion feed: slot ids, application ids, version stamps and the feeds that
// cannot be used.

#include <gtest/gtest.h>

#include "promo/PromoFeed.h"
#include "promo/PromoFeeds.h"

namespace {

using promotest::Feed;
using promotest::Parsed;

// Calls the feed functions directly with literal ids, URLs and JSON texts, so no server, manager
// or frame loop takes part. The string rules come first. Whole documents follow: they are parsed,
// then go through Reversed and ReadEntries, the same two steps that promotest::MainOrder chains
// for the main banners. The table cases share no state and run under a SCOPED_TRACE, so a failure
// names its input.
TEST(PromoFeedTest, SlotIdsReadTheirLastTwoCharacters) {
  struct Case {
    std::string id;
    bool ok;
    int screen;
    char letter;
  };
  // One digit is read, so "12b" is screen 2 and not 12. "ab" has no digit in the second-last
  // place, and "a1" has digit and letter swapped.
  const std::vector<Case> cases = {
      {"1a", true, 1, 'a'}, {"12b", true, 2, 'b'}, {"slot-3c", true, 3, 'c'},
      {"0a", true, 0, 'a'}, {"9z", true, 9, 'z'},  {"a", false, 0, 0},
      {"", false, 0, 0},    {"ab", false, 0, 0},   {"a1", false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const auto slot = PromoFeed::ParseSlotId(c.id);
    // Stops the test on a mismatch, because the checks below dereference slot.
    ASSERT_EQ(slot.has_value(), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(slot->screen, c.screen);
    EXPECT_EQ(slot->letter, c.letter);
  }
}

// The id ends at the second equals sign and not at the ampersand, so "id=com.a.racer&ref=menu"
// gives "com.a.racer&ref". Nothing after the sign is an empty id; no sign at all is no value.
TEST(PromoFeedTest, ApplicationIdStandsBetweenFirstAndSecondEquals) {
  EXPECT_EQ(PromoFeed::ApplicationId("https://s/details?id=com.a.racer"), "com.a.racer");
  EXPECT_EQ(PromoFeed::ApplicationId("https://s/details?id=com.a.racer&ref=menu"), "com.a.racer&ref");
  EXPECT_EQ(PromoFeed::ApplicationId("https://s/details?id="), "");
  EXPECT_FALSE(PromoFeed::ApplicationId("https://s/details/com.a.racer").has_value());
}

TEST(PromoFeedTest, ImageUrlsSplitIntoIdentityAndStamp) {
  struct Case {
    std::string url;
    std::string identity;
    int stamp;
  };
  // The identity ends at the first question mark. A second one ends the stamp, so "?15?x" reads
  // 15, while "?15x" is not a whole number and falls back to 0.
  const std::vector<Case> cases = {
      {"https://c/zpx/a.png?15?x", "https://c/zpx/a.png", 15},
      {"https://c/zpx/racer.png?1500", "https://c/zpx/racer.png", 1500},
      {"https://c/zpx/racer.png", "https://c/zpx/racer.png", 0},
      {"https://c/zpx/racer.png?abc", "https://c/zpx/racer.png", 0},
      {"https://c/zpx/racer.png?", "https://c/zpx/racer.png", 0},
      {"https://c/zpx/racer.png?15x", "https://c/zpx/racer.png", 0},
      {"https://c/zpx/racer.png?99999999999", "https://c/zpx/racer.png", 0},  // not a 32-bit integer
      {"https://c/zpx/racer.png?-3", "https://c/zpx/racer.png", -3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    const ImageUrl u = PromoFeed::SplitImageUrl(c.url);
    EXPECT_EQ(u.identity, c.identity);
    EXPECT_EQ(u.stamp, c.stamp);
  }
}

TEST(PromoFeedTest, ReversedKeepsOnlyTheEntriesLastFirst) {
  // Served as 2a, 1b, 1a, so the reversed document starts with 1a.
  const auto reversed = PromoFeed::Reversed(Parsed(Feed({"2a:two", "1b:oneb", "1a:onea"})), nullptr);
  ASSERT_TRUE(reversed.has_value());
  const auto entries = PromoFeed::ReadEntries(*reversed, nullptr);
  ASSERT_TRUE(entries.has_value());
  ASSERT_EQ(entries->size(), 3u);
  EXPECT_EQ((*entries)[0].adurl, promotest::Link("onea"));
  EXPECT_EQ((*entries)[2].adurl, promotest::Link("two"));
  // Feed() writes a version member; the reversed document does not carry it over.
  EXPECT_TRUE((*reversed)["version"].IsAbsent());
}

TEST(PromoFeedTest, UnusableFeedsSayWhy) {
  struct Case {
    const char* name;
    std::string text;
    bool usable;
    std::size_t entries;
  };
  // A missing slots member counts as an empty feed, but one that is present with another type,
  // null included, makes the feed unusable.
  const std::vector<Case> cases = {
      {"missing slots", R"({"other": 1})", true, 0},
      {"empty slots", R"({"slots": []})", true, 0},
      {"extra members ignored", R"({"slots": [{"slotid": "1a", "adurl": "x?id=a", "imgurl": "i", "w": 3}]})",
       true, 1},
      {"document is an array", R"([])", false, 0},
      {"slots is an object", R"({"slots": {}})", false, 0},
      {"slots is a text", R"({"slots": "1a"})", false, 0},
      {"slots is null", R"({"slots": null})", false, 0},
      {"entry is a number", R"({"slots": [5]})", false, 0},
      {"slot id is a number", R"({"slots": [{"slotid": 1, "adurl": "x?id=a", "imgurl": "i"}]})", false, 0},
      {"image missing", R"({"slots": [{"slotid": "1a", "adurl": "x?id=a"}]})", false, 0},
      {"link is null", R"({"slots": [{"slotid": "1a", "adurl": null, "imgurl": "i"}]})", false, 0},
      {"slot id without digit", R"({"slots": [{"slotid": "xa", "adurl": "x?id=a", "imgurl": "i"}]})", false,
       0},
      {"slot id too short", R"({"slots": [{"slotid": "1", "adurl": "x?id=a", "imgurl": "i"}]})", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fl::JsonNode feed = Parsed(c.text);
    // The texts are all well-formed JSON, so a refusal below comes from ReadEntries and not from
    // the parser.
    ASSERT_TRUE(feed.IsValid());
    std::string why;
    const auto entries = PromoFeed::ReadEntries(feed, &why);
    ASSERT_EQ(entries.has_value(), c.usable) << why;
    if (c.usable) {
      EXPECT_EQ(entries->size(), c.entries);
    } else {
      EXPECT_FALSE(why.empty());
    }
  }
  EXPECT_FALSE(PromoFeed::Reversed(Parsed(R"({"slots": 3})"), nullptr).has_value());
  EXPECT_FALSE(PromoFeed::Reversed(Parsed(R"("text")"), nullptr).has_value());
}

}  // namespace
