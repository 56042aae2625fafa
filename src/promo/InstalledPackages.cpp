/*
 * Splits the helper's comma-separated answer into trimmed package ids, dropping whatever follows
 * the last comma.
 */
#include "promo/InstalledPackages.h"

namespace {
// A fixed list does not depend on the locale and accepts negative char values, unlike
// std::isspace.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
}  // namespace

// The result points into the caller's text and is valid only as long as that is.
std::string_view InstalledPackages::Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<std::vector<std::string>> InstalledPackages::ParseAnswer(std::string_view answer) {
  std::string_view text = Trim(answer);
  if (text.empty()) return std::nullopt;
  // Everything after the last "," is the unfinished id (or nothing, for a proper answer).
  const std::size_t lastComma = text.rfind(',');
  text = lastComma == std::string_view::npos ? std::string_view() : text.substr(0, lastComma);

  std::vector<std::string> ids;
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    // Without a further comma the count is npos, which takes the whole rest.
    const std::string_view piece = Trim(text.substr(0, comma));
    if (!piece.empty()) ids.emplace_back(piece);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return ids;
}
