#pragma once
// Reading the Android helper's answer to "which of these packages are installed": application
// ids, each followed by ",", with white space allowed around them ("com.a.one, com.a.two,").

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class InstalledPackages {
 public:
  // The ids of one answer, trimmed, in order. None for an answer that is empty or only white
  // space (nothing to read); an empty list for one that holds no id (a lone ","), which the
  // manager reports. An answer that does not end in "," was cut short: its last id is lost
  // rather than kept cut off, since part of an id ("com.a.tw") would also match other games'
  // links ("com.a.twister"). Pieces that are only white space are no id.
  static std::optional<std::vector<std::string>> ParseAnswer(std::string_view answer);

  static std::string_view Trim(std::string_view text);
};
