#pragma once
// Reading the promotion feed: {"slots": [{"slotid": "2a", "adurl": "...?id=<app id>", "imgurl":
// "https://.../racer.png?1500"}, ...]}. The feed comes from a server, so everything here checks
// what it reads and says why a feed cannot be used instead of guessing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/JsonReader.h"

// One feed entry as the banner rules read it.
struct PromoEntry {
  int screen = 0;       // the slot id's second-to-last character, a digit
  char slotLetter = 0;  // the slot id's last character
  std::string adurl;    // the store link of the promoted game
  std::string imgurl;   // the banner image, optionally "?" and a version stamp
};

struct SlotId {
  int screen = 0;
  char letter = 0;
};

struct ImageUrl {
  std::string identity;  // the part before the first "?"
  std::int32_t stamp = 0;
};

class PromoFeed {
 public:
  static constexpr const char* kEntries = "slots";

  // "12b" -> screen 2, letter 'b': characters before the last two do not count. None unless the
  // id ends in a decimal digit and one more character.
  static std::optional<SlotId> ParseSlotId(std::string_view slotId);

  // The application id in a store link: the text between its first and second "=" (to the end
  // when there is no second one). None when the link holds no "=".
  static std::optional<std::string> ApplicationId(std::string_view adurl);

  // "a.png?15?x" -> identity "a.png", stamp 15; no stamp, or one that is not a decimal 32-bit
  // integer, reads as 0.
  static ImageUrl SplitImageUrl(std::string_view imgurl);

  // A document holding only the feed's entries, last entry first (the order the main banners
  // are processed in). None, with the reason, when the feed is not an object or its entries are
  // not an array; a feed without entries gives an empty list.
  static std::optional<fl::JsonNode> Reversed(const fl::JsonNode& feed, std::string* why);

  // The entries of a feed in array order. None, with the reason, when the feed is not an object,
  // its "slots" is not an array, or an entry is not an object with the three text members and a
  // well-formed slot id. A missing or empty "slots" gives no entries.
  static std::optional<std::vector<PromoEntry>> ReadEntries(const fl::JsonNode& feed, std::string* why);
};
