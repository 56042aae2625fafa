/*
 * Turns the text of command-line options into checked values and counts the levels in the game's
 * data. The readers share one contract: true means the outputs are set, false means `error` holds
 * a full line for the player. The two number readers write that line first and clear it on
 * success, so any early return leaves it in place.
 */
#include "app/UsageCheck.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/GameSetup.h"

namespace usage {

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// strtoll and strtod skip leading blanks; a value is the number alone.
bool StartsWithBlank(const std::string& text) {
  return !text.empty() && (text[0] == ' ' || text[0] == '\t' || text[0] == '\n');
}

}  // namespace

bool ReadWholeNumber(const std::string& option, const std::string& text, long long min, long long max,
                     long long& out, std::string& error) {
  // Written before any test, so each failing return below already has its message.
  error = option + " takes a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
          ", not " + Quoted(text);
  if (text.empty() || StartsWithBlank(text)) return false;
  char* end = nullptr;
  errno = 0;
  const long long n = std::strtoll(text.c_str(), &end, 10);
  // strtoll stops at the first character it cannot use, so "12abc" and "12.5" leave `end` short of
  // the terminator and are refused. ERANGE catches numbers too big for long long, which would
  // otherwise come back clamped to its limit. `out` keeps its old value on failure.
  if (errno == ERANGE || !end || *end != '\0' || n < min || n > max) return false;
  out = n;
  error.clear();
  return true;
}

bool ReadSeconds(const std::string& option, const std::string& text, double max, double& out,
                 std::string& error) {
  char limit[32];
  // Without decimals, so 1e7 reads as 10000000.
  std::snprintf(limit, sizeof limit, "%.0f", max);
  error = option + " takes a finite number of seconds, above 0 and at most " + limit +
          " (for example 250), not " + Quoted(text);
  if (text.empty() || StartsWithBlank(text)) return false;
  char* end = nullptr;
  // Exponents are accepted: "1e3" is 1000 seconds. An overflow comes back as infinity and fails
  // the isfinite test, so errno is not needed.
  const double s = std::strtod(text.c_str(), &end);
  // "nan" and "inf" read as numbers, but a run of either length would never end.
  if (!end || *end != '\0' || !std::isfinite(s) || s <= 0 || s > max) return false;
  out = s;
  error.clear();
  return true;
}

bool ReadWindowSize(const std::string& option, const std::string& text, int& width, int& height,
                    std::string& error) {
  const std::string range = std::to_string(kMinWindowWidth) + "x" + std::to_string(kMinWindowHeight) +
                            " to " + std::to_string(kMaxWindowSize) + "x" + std::to_string(kMaxWindowSize);
  if (ParseSize(text, width, height)) return true;
  long w = 0, h = 0;
  char x = 0, extra = 0;
  // Exactly three conversions mean a well-formed size that is out of range. "1280" gives one and
  // "1280x720p" gives four, so both get the message about the form instead.
  if (std::sscanf(text.c_str(), "%ld%c%ld%c", &w, &x, &h, &extra) == 3 && (x == 'x' || x == 'X'))
    error = option + " " + text + " is " +
            (w < kMinWindowWidth || h < kMinWindowHeight ? "smaller" : "larger") +
            " than a window can be: from " + range;
  else
    error = option + " takes WxH, for example 1280x720 (from " + range + "), not " + Quoted(text);
  return false;
}

int LevelCount(const std::filesystem::path& gameData) {
  std::error_code ec;
  int n = 0;
  // Level1, Level2 and Level4 count as 2, since the search stops at the first gap. With the error
  // code given, a folder that is missing or cannot be read ends the count instead of throwing.
  while (std::filesystem::is_regular_file(
      gameData / "templates" / ("Level" + std::to_string(n + 1) + ".json"), ec))
    ++n;
  return n;
}

}  // namespace usage
