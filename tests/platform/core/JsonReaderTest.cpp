/*
 * Pins down a JSON reader whose lookups can be chained without checking each step. Parse gives a
 * root node, indexing by name or position gives further nodes, and the As methods return optionals
 * that are empty when the kind does not match. A lookup that finds nothing gives an absent node,
 * which can be indexed again. Validity belongs to the whole document and absence to a single node,
 * so a failed parse can be told from a missing member. Limits on size and depth make the parse
 * itself fail, and nodes stay usable after the text and the root are gone.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/JsonReader.h"

namespace fl {
namespace {

// The slot ids are deliberately out of order, so reading in document order can be told from
// sorting. Some image addresses hold a second question mark, which must come through unchanged.
constexpr const char* kFeed = R"({
  "version": 3,
  "slots": [
    {"slotid": "2a", "adurl": "https://store.example/details?id=com.game.two", "imgurl": "http://127.0.0.1/b.png?15?x"},
    {"slotid": "1b", "adurl": "https://store.example/details?id=com.game.one", "imgurl": "http://127.0.0.1/a.png"},
    {"slotid": "1a", "adurl": "https://store.example/details?id=com.game.three", "imgurl": "http://127.0.0.1/c.png?7", "extra": [1, 2]}
  ]
})";

TEST(JsonReader, ReadsFeedMembersPositionsAndText) {
  const JsonNode root = JsonNode::Parse(kFeed);
  ASSERT_TRUE(root.IsValid()) << root.ParseError();
  EXPECT_EQ(root.ParseError(), "");
  EXPECT_TRUE(root.IsObject());
  EXPECT_EQ(root.Count(), 0u);  // objects have members, not elements

  const JsonNode slots = root["slots"];
  ASSERT_TRUE(slots.IsArray());
  ASSERT_EQ(slots.Count(), 3u);
  EXPECT_EQ(slots[0]["slotid"].AsString(), "2a");
  EXPECT_EQ(slots[2]["imgurl"].AsString(), "http://127.0.0.1/c.png?7");
  EXPECT_EQ(slots[2]["extra"][1].AsInt(), 2);
  EXPECT_EQ(root["version"].AsInt(), 3);

  std::vector<std::string> ids;
  // An entry without an id would add "?" and fail the comparison below, rather than read an empty
  // optional.
  for (const JsonNode entry : slots) ids.push_back(entry["slotid"].AsString().value_or("?"));
  EXPECT_EQ(ids, (std::vector<std::string>{"2a", "1b", "1a"}));
}

TEST(JsonReader, MissingMembersAndPositionsReadAsAbsent) {
  const JsonNode root = JsonNode::Parse(R"({"slots": [{"slotid": "1a"}], "n": 5, "s": "t"})");
  ASSERT_TRUE(root.IsValid());
  struct Case {
    const char* name;
    JsonNode node;
  };
  // The largest position guards the bounds check: adding one to it would wrap round to 0 and look
  // like a position inside the array.
  const std::vector<Case> cases = {
      {"missing member", root["nothing"]},
      {"position past end", root["slots"][1]},
      {"huge position", root["slots"][std::numeric_limits<std::size_t>::max()]},
      {"missing member of entry", root["slots"][0]["imgurl"]},
      {"member of a number", root["n"]["x"]},
      {"member of a string", root["s"]["x"]},
      {"member of an array", root["slots"]["slotid"]},
      {"position of an object", root[0]},
      {"position of a string", root["s"][0]},
      {"chain through absent", root["nothing"][0]["slotid"][3]},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(c.node.IsAbsent());
    EXPECT_TRUE(c.node.IsValid());  // the document itself parsed
    EXPECT_FALSE(c.node.IsNull());
    EXPECT_FALSE(c.node.IsArray() || c.node.IsObject() || c.node.IsString() || c.node.IsNumber());
    EXPECT_EQ(c.node.Count(), 0u);
    EXPECT_EQ(c.node.AsString(), std::nullopt);
    EXPECT_EQ(c.node.AsInt(), std::nullopt);
    EXPECT_EQ(c.node.AsNumber(), std::nullopt);
    // Equal iterators mean that a range-for over an absent node runs zero times, so callers can
    // loop without testing first.
    EXPECT_EQ(c.node.begin(), c.node.end());
  }
}

TEST(JsonReader, ValuesReadOnlyAsTheirOwnKind) {
  struct Case {
    const char* json;
    bool isString;
    bool isNumber;
    std::optional<std::string> text;
    std::optional<long long> integer;
    std::optional<double> number;
  };
  constexpr long long kMax = std::numeric_limits<long long>::max();
  constexpr long long kMin = std::numeric_limits<long long>::min();
  // Nothing is converted between text and numbers, so "12" in quotes has no integer. A number has
  // an integer only if it is whole and fits: 3.0 gives 3, 3.5 gives none. The limit kMax rounds to
  // 9223372036854775808.0 as a double, so a range check made in doubles with <= would wrongly let
  // that value in.
  const std::vector<Case> cases = {
      {R"("12")", true, false, "12", std::nullopt, std::nullopt},
      {R"("")", true, false, "", std::nullopt, std::nullopt},
      {R"("caf\u00e9")", true, false, "caf\xc3\xa9", std::nullopt, std::nullopt},
      {"12", false, true, std::nullopt, 12, 12.0},
      {"-7", false, true, std::nullopt, -7, -7.0},
      {"3.0", false, true, std::nullopt, 3, 3.0},
      {"3.5", false, true, std::nullopt, std::nullopt, 3.5},
      {"1e300", false, true, std::nullopt, std::nullopt, 1e300},
      {"9223372036854775807", false, true, std::nullopt, kMax, 9223372036854775807.0},
      {"-9223372036854775808", false, true, std::nullopt, kMin, -9223372036854775808.0},
      {"18446744073709551615", false, true, std::nullopt, std::nullopt, 18446744073709551615.0},
      {"9223372036854775808.0", false, true, std::nullopt, std::nullopt, 9223372036854775808.0},
      {"true", false, false, std::nullopt, std::nullopt, std::nullopt},
      {"null", false, false, std::nullopt, std::nullopt, std::nullopt},
      {"[1]", false, false, std::nullopt, std::nullopt, std::nullopt},
      {"{}", false, false, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const JsonNode root = JsonNode::Parse(std::string(R"({"v": )") + c.json + "}");
    ASSERT_TRUE(root.IsValid()) << root.ParseError();
    const JsonNode v = root["v"];
    EXPECT_FALSE(v.IsAbsent());
    EXPECT_EQ(v.IsString(), c.isString);
    EXPECT_EQ(v.IsNumber(), c.isNumber);
    // Comparing whole optionals checks both that a value is there and what it is.
    EXPECT_EQ(v.AsString(), c.text);
    EXPECT_EQ(v.AsInt(), c.integer);
    EXPECT_EQ(v.AsNumber(), c.number);
  }
}

// An explicit null counts as a member that is there, unlike a missing one, but stepping into it
// gives an absent node just the same.
TEST(JsonReader, NullIsPresentButNotAnyKind) {
  const JsonNode root = JsonNode::Parse(R"({"slots": null})");
  const JsonNode slots = root["slots"];
  EXPECT_TRUE(slots.IsNull());
  EXPECT_FALSE(slots.IsAbsent());
  EXPECT_FALSE(slots.IsArray());
  EXPECT_EQ(slots.Count(), 0u);
  EXPECT_TRUE(slots[0].IsAbsent());
}

TEST(JsonReader, InvalidTextGivesAnInvalidAbsentRoot) {
  // The text with a zero byte is built with its length of 10; without that, the string would end
  // at the zero and hold a valid object. Trailing text and comments are refused as well.
  const std::vector<std::string> texts = {
      "",
      "{",
      R"({"slots": [)",
      R"({"a": })",
      "{'a': 1}",
      "nul",
      R"({"a": 1} trailing)",
      "// comment\n{}",
      "{\"a\": \"\xff\xfe\"}",  // not UTF-8
      std::string("{\"a\": 1}\0{", 10),
      "]]]]",
  };
  for (const auto& text : texts) {
    SCOPED_TRACE(testing::PrintToString(text));
    const JsonNode root = JsonNode::Parse(text);
    EXPECT_FALSE(root.IsValid());
    EXPECT_FALSE(root.ParseError().empty());
    EXPECT_TRUE(root.IsAbsent());
    EXPECT_TRUE(root["slots"].IsAbsent());
    // Nodes reached from a failed root stay invalid, which sets them apart from a member missing
    // in a good document.
    EXPECT_FALSE(root["slots"].IsValid());
    EXPECT_EQ(root["slots"].Count(), 0u);
  }
}

// The empty error text tells a node that was never parsed from a failed parse, which has a
// message.
TEST(JsonReader, DefaultNodeBelongsToNoDocument) {
  const JsonNode none;
  EXPECT_FALSE(none.IsValid());
  EXPECT_TRUE(none.IsAbsent());
  EXPECT_EQ(none.ParseError(), "");
  EXPECT_TRUE(none["slots"][0].IsAbsent());
}

// Wraps the inner text in the given number of arrays: a depth of 3 gives [[[1]]].
std::string Nested(std::size_t depth, const std::string& inner = "1") {
  return std::string(depth, '[') + inner + std::string(depth, ']');
}

TEST(JsonReader, NestingDepthIsLimited) {
  const JsonNode deepest = JsonNode::Parse(Nested(JsonNode::kMaxDepth));
  ASSERT_TRUE(deepest.IsValid()) << deepest.ParseError();
  JsonNode walk = deepest;
  // Each step goes down one array, so after kMaxDepth steps the walk stands on the number itself.
  // This proves that the limit is inclusive.
  for (std::size_t i = 0; i < JsonNode::kMaxDepth; ++i) walk = walk[0];
  EXPECT_EQ(walk.AsInt(), 1);

  const JsonNode tooDeep = JsonNode::Parse(Nested(JsonNode::kMaxDepth + 1));
  EXPECT_FALSE(tooDeep.IsValid());
  EXPECT_NE(tooDeep.ParseError().find("deeper"), std::string::npos) << tooDeep.ParseError();

  // A hostile document far deeper than any stack would take, objects and arrays mixed.
  std::string hostile;
  // Even steps open an object and odd ones an array. Nothing is ever closed, so the text is
  // invalid at any depth; what counts is that Parse returns instead of running out of stack.
  for (int i = 0; i < 200000; ++i) hostile += (i % 2) ? "[" : R"({"a":)";
  EXPECT_FALSE(JsonNode::Parse(hostile).IsValid());

  // Brackets inside strings are text, not nesting.
  const JsonNode quoted = JsonNode::Parse(R"(["\"[[[)" + std::string(1000, '[') + R"("])");
  ASSERT_TRUE(quoted.IsValid()) << quoted.ParseError();
  // One escaped quote, three brackets and 1000 more make 1004 characters. The depth count must not
  // take the escaped quote for the end of the string.
  EXPECT_EQ(quoted[0].AsString()->size(), 1004u);
}

TEST(JsonReader, DocumentSizeIsCapped) {
  const std::string text = R"({"slots": []})";
  // A text of exactly the limit is accepted; a limit one byte smaller refuses it.
  EXPECT_TRUE(JsonNode::Parse(text, text.size()).IsValid());
  const JsonNode over = JsonNode::Parse(text, text.size() - 1);
  EXPECT_FALSE(over.IsValid());
  EXPECT_NE(over.ParseError().find("larger than"), std::string::npos) << over.ParseError();
}

TEST(JsonReader, NodesAndIteratorsOutliveTheTextAndTheRoot) {
  JsonNode entry;
  JsonNode::Iterator it;
  {
    std::string text = kFeed;
    const JsonNode root = JsonNode::Parse(text);
    entry = root["slots"][1];
    // The iterator comes from a temporary node, so it must keep the document alive by itself once
    // the root is gone.
    it = root["slots"].begin();
    text.assign(text.size(), 'x');  // the text is not referenced after parsing
  }
  EXPECT_EQ(entry["adurl"].AsString(), "https://store.example/details?id=com.game.one");
  ++it;
  EXPECT_EQ((*it)["slotid"].AsString(), "1b");
}

}  // namespace
}  // namespace fl
