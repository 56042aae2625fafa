#pragma once
// Small promotion feeds for the promotion tests: entries are written as "1a:racer", a slot id
// and the last part of the promoted game's application id.

#include <string>
#include <vector>

#include "platform/core/ClassInfo.h"
#include "platform/core/JsonReader.h"
#include "platform/store/KeyValueStore.h"
#include "promo/PromoFeed.h"

namespace promotest {

inline const std::string kAppPrefix = "com.fliplinestudio.";

inline std::string AppId(const std::string& game) { return kAppPrefix + game; }
inline std::string Link(const std::string& game) {
  return "https://play.example.com/store/apps/details?id=" + AppId(game);
}
// Under a name that never resolves, so tests that only look at the links never reach a network.
inline std::string Image(const std::string& game) {
  return "https://cdn.flipline.invalid/zpx/" + game + ".png?1500";
}

// "2a:racer" -> an entry of screen 2, slot a, promoting the game "racer".
inline fl::Json Entry(const std::string& written) {
  const auto colon = written.find(':');
  const std::string slot = written.substr(0, colon);
  const std::string game = written.substr(colon + 1);
  return {{"slotid", slot}, {"adurl", Link(game)}, {"imgurl", Image(game)}};
}

// A feed document with the entries in the order served.
inline std::string Feed(const std::vector<std::string>& written) {
  fl::Json slots = fl::Json::array();
  for (const auto& s : written) slots.push_back(Entry(s));
  return fl::Json{{"slots", slots}, {"version", 1}}.dump();
}

inline fl::JsonNode Parsed(const std::string& text) { return fl::JsonNode::Parse(text); }

// The entries of a served feed in the order the main banners process them (last first).
inline std::vector<PromoEntry> MainOrder(const std::string& feedText) {
  auto reversed = PromoFeed::Reversed(Parsed(feedText), nullptr);
  if (!reversed) return {};
  return PromoFeed::ReadEntries(*reversed, nullptr).value_or(std::vector<PromoEntry>{});
}

inline std::vector<PromoEntry> FeedOrder(const std::string& feedText) {
  return PromoFeed::ReadEntries(Parsed(feedText), nullptr).value_or(std::vector<PromoEntry>{});
}

}  // namespace promotest
