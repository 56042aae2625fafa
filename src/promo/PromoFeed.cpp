/*
 * Turns the promotion feed's JSON into checked entries and takes slot ids, store links and image
 * addresses apart. Reversed and ReadEntries both get the list through EntriesOf, so they refuse
 * the same outer shapes. Reversed does not look inside the entries; ReadEntries does, and gives up
 * the whole feed at the first bad one.
 */
#include "promo/PromoFeed.h"

#include <charconv>

namespace {

void Say(std::string* why, std::string text) {
  if (why) *why = std::move(text);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The feed's list of entries (absent reads as none), or none with why when the feed has no
// usable shape.
std::optional<fl::JsonNode> EntriesOf(const fl::JsonNode& feed, std::string* why) {
  if (!feed.IsObject()) {
    Say(why, "the feed is not a JSON object");
    return std::nullopt;
  }
  fl::JsonNode slots = feed[PromoFeed::kEntries];
  if (!slots.IsAbsent() && !slots.IsArray()) {
    Say(why, "\"slots\" is not an array");
    return std::nullopt;
  }
  return slots;
}

}  // namespace

std::optional<SlotId> PromoFeed::ParseSlotId(std::string_view slotId) {
  if (slotId.size() < 2) return std::nullopt;
  // The size test above keeps this index from wrapping below zero.
  const char digit = slotId[slotId.size() - 2];
  if (!IsDigit(digit)) return std::nullopt;
  return SlotId{digit - '0', slotId.back()};
}

std::optional<std::string> PromoFeed::ApplicationId(std::string_view adurl) {
  const std::size_t first = adurl.find('=');
  if (first == std::string_view::npos) return std::nullopt;
  const std::size_t second = adurl.find('=', first + 1);
  const std::size_t end = second == std::string_view::npos ? adurl.size() : second;
  // In "x?id=com.a" the "=" is at 4 and the end is 10, so 10 - 4 - 1 = 5 characters are taken:
  // "com.a".
  return std::string(adurl.substr(first + 1, end - first - 1));
}

ImageUrl PromoFeed::SplitImageUrl(std::string_view imgurl) {
  ImageUrl out;
  const std::size_t q = imgurl.find('?');
  // Without a "?" q is npos, and substr then takes the whole text.
  out.identity = std::string(imgurl.substr(0, q));
  if (q == std::string_view::npos) return out;
  std::string_view stamp = imgurl.substr(q + 1);
  stamp = stamp.substr(0, stamp.find('?'));
  // A leading "+" is accepted as the decimal reading of a stamp would; anything else that is not
  // the whole text as a number gives 0.
  if (!stamp.empty() && stamp.front() == '+') stamp.remove_prefix(1);
  std::int32_t value = 0;
  const char* begin = stamp.data();
  const char* end = stamp.data() + stamp.size();
  // from_chars refuses a leading "+", hence the step above. The test on ptr turns "15x" into 0,
  // and a number too large for 32 bits, such as 2147483648, sets ec and also leaves 0.
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  if (!stamp.empty() && ec == std::errc() && ptr == end) out.stamp = value;
  return out;
}

std::optional<fl::JsonNode> PromoFeed::Reversed(const fl::JsonNode& feed, std::string* why) {
  const std::optional<fl::JsonNode> found = EntriesOf(feed, why);
  if (!found) return std::nullopt;
  const fl::JsonNode& slots = *found;
  std::vector<fl::JsonNode> entries;
  // Counts down with i - 1 because an unsigned index can't go below zero: three entries are read
  // as 2, 1, 0.
  for (std::size_t i = slots.Count(); i > 0; --i) entries.push_back(slots[i - 1]);
  return fl::JsonNode::ObjectWithArray(kEntries, entries);
}

std::optional<std::vector<PromoEntry>> PromoFeed::ReadEntries(const fl::JsonNode& feed, std::string* why) {
  const std::optional<fl::JsonNode> found = EntriesOf(feed, why);
  if (!found) return std::nullopt;
  const fl::JsonNode& slots = *found;
  std::vector<PromoEntry> out;
  out.reserve(slots.Count());
  for (std::size_t i = 0; i < slots.Count(); ++i) {
    const fl::JsonNode e = slots[i];
    const std::string where = "entry " + std::to_string(i);
    if (!e.IsObject()) {
      Say(why, where + " is not an object");
      return std::nullopt;
    }
    const auto slotId = e["slotid"].AsString();
    const auto adurl = e["adurl"].AsString();
    const auto imgurl = e["imgurl"].AsString();
    if (!slotId || !adurl || !imgurl) {
      Say(why, where + " lacks a text \"slotid\", \"adurl\" or \"imgurl\"");
      return std::nullopt;
    }
    const auto slot = ParseSlotId(*slotId);
    if (!slot) {
      Say(why, where + " has the slot id \"" + *slotId + "\", which does not end in a digit and a letter");
      return std::nullopt;
    }
    out.push_back(PromoEntry{slot->screen, slot->letter, *adurl, *imgurl});
  }
  return out;
}
