#pragma once
// The rules that turn the promotion feed's entries into the two banner sets.
//
// Main set: one banner per screen number. The entries (processed last feed entry first) must
// come screen by screen as 1, 2, 3...; each screen shows one of its eligible entries and moves on
// to the next one at every selection, keeping its place in the store when its isAd flag is set.
// Backscreen set: every eligible entry of the feed, in random order.
//
// Eligible: not the running game (main set only), not installed on the device (unless a re-run
// lets installed games back in), and, in the backscreen set, not a second link to a game already
// taken.

#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "promo/PromoFeed.h"
#include "promo/ZPX_Grouping.h"

namespace fl {
class KeyValueStore;
}

using LineSink = std::function<void(const std::string&)>;

enum class SelectionOutcome {
  Chosen,     // the set's lists are filled
  ReRun,      // a re-run with installed games let back in is needed
  Malformed,  // the feed breaks the rules; the set cannot be built
};

class BannerSelection {
 public:
  static constexpr int kAdFlagScreens = 5;  // screens 1 to 5 have an isAd flag

  // Whether the link names a game of the list. Empty ids name no game: an empty text is part of
  // every link and would hide every banner.
  static bool LinkNamesAny(std::string_view adurl, const std::vector<std::string>& appIds);
  static bool LinkNames(std::string_view adurl, std::string_view appId);

  struct MainSettings {
    std::string bundleId;                     // the running game
    std::vector<std::string> installed;       // installed application ids
    std::array<bool, kAdFlagScreens> isAd{};  // store the rotation index of screens 1 to 5
  };

  struct MainResult {
    SelectionOutcome outcome = SelectionOutcome::Malformed;
    std::vector<ZPX_Grouping> groupings;
    // One flag per screen, in screen order: the screen had no eligible entry, so its re-run
    // lets installed games in.
    std::vector<bool> skipInstalledCheck;
    std::vector<std::string> bannerURLs;
    std::vector<std::string> imageURLs;
    std::string why;  // for Malformed
  };

  // entries: in processing order (the feed reversed). skipInstalledCheck: empty on a first run.
  // Reads and, for flagged screens, writes the rotation indexes in the store. debugLine gets the
  // debug log lines of the rules.
  static MainResult SelectMain(const std::vector<PromoEntry>& entries,
                               const std::vector<bool>& skipInstalledCheck, const MainSettings& settings,
                               fl::KeyValueStore& store, const LineSink& debugLine);

  struct BackscreenResult {
    SelectionOutcome outcome = SelectionOutcome::Malformed;
    // The accepted entries so far (a re-run adds to a first run's), shuffled when Chosen.
    std::vector<std::string> bannerURLs;
    std::vector<std::string> imageURLs;
    std::string why;
  };

  // entries: in feed order. accepted*: what earlier runs accepted (empty on a first run).
  // diagnostic gets the manager's diagnostic texts, debugLine its debug log lines.
  static BackscreenResult SelectBackscreen(const std::vector<PromoEntry>& entries, bool isReRun,
                                           const std::vector<std::string>& installed, int limit,
                                           std::vector<std::string> acceptedURLs,
                                           std::vector<std::string> acceptedImageURLs, std::mt19937& random,
                                           const LineSink& debugLine, const LineSink& diagnostic);

  // Swaps position i with a position drawn uniformly from i to the end, for every i, applying
  // the same swaps to both lists so that links and images stay paired.
  static void Shuffle(std::vector<std::string>& a, std::vector<std::string>& b, std::mt19937& random);
};
