/*
 * Picks the links and images of the main and the backscreen banner sets from parsed feed entries.
 * Both selections can answer ReRun, after which the caller calls again with what the first result
 * returned: the skip flags for the main set, the accepted lists for the backscreen set. A result
 * starts as Malformed, so an early return only has to fill in why. The rotation index in the store
 * and the caller's random generator are the only state that outlives a call.
 */
#include "promo/BannerSelection.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

#include "flow/StoredKeys.h"
#include "platform/store/KeyValueStore.h"

namespace {

void Emit(const LineSink& sink, const std::string& text) {
  // An unset sink is allowed; calling an empty std::function would throw.
  if (sink) sink(text);
}

// A uniform draw from [0, range) that gives the same sequence on every standard library (the
// library's own distributions may differ between them, and shuffles are replayed from a seed).
std::uint32_t Draw(std::mt19937& random, std::uint32_t range) {
  // limit is the largest multiple of range up to 2^32, and draws at or above it are repeated,
  // since they would favour the low results. For range 3 only 4294967295 is redrawn. A range of 0
  // would divide by zero; Shuffle passes at least 1.
  const std::uint64_t span = std::uint64_t{1} << 32;
  const std::uint64_t limit = span - span % range;
  std::uint64_t x;
  do {
    x = random();
  } while (x >= limit);
  return static_cast<std::uint32_t>(x % range);
}

}  // namespace

bool BannerSelection::LinkNames(std::string_view adurl, std::string_view appId) {
  return !appId.empty() && adurl.find(appId) != std::string_view::npos;
}

bool BannerSelection::LinkNamesAny(std::string_view adurl, const std::vector<std::string>& appIds) {
  for (const auto& id : appIds)
    if (LinkNames(adurl, id)) return true;
  return false;
}

BannerSelection::MainResult BannerSelection::SelectMain(const std::vector<PromoEntry>& entries,
                                                        const std::vector<bool>& skipInstalledCheck,
                                                        const MainSettings& settings,
                                                        fl::KeyValueStore& store, const LineSink& debugLine) {
  MainResult r;
  const bool isReRun = !skipInstalledCheck.empty();
  // Screen n reads flag n - 1. A screen without a flag keeps the installed check, so a re-run
  // changes only the screens that came up empty.
  auto installedAllowed = [&](int screen) {
    const auto i = static_cast<std::size_t>(screen - 1);
    return i < skipInstalledCheck.size() && skipInstalledCheck[i];
  };
  auto eligible = [&](const PromoEntry& e) {
    // This test comes before the flags, so a re-run never brings the running game back.
    if (LinkNames(e.adurl, settings.bundleId)) return false;
    if (!installedAllowed(e.screen) && LinkNamesAny(e.adurl, settings.installed)) return false;
    return true;
  };

  // Grouping: the screens must come as 1, 2, 3... and each screen's entries together.
  int previous = 0;
  // Screens 1, 1, 2 open two groupings; a further 1 would open a third, where 3 is expected, and
  // the set is malformed.
  for (const PromoEntry& e : entries) {
    // The first entry always opens a grouping: a screen 0 must fail the order test, not slip
    // in as "the same screen as before".
    if (r.groupings.empty() || e.screen != previous) {
      const int expected = static_cast<int>(r.groupings.size()) + 1;
      if (e.screen != expected) {
        r.why = "screen " + std::to_string(e.screen) + " comes where screen " + std::to_string(expected) +
                " belongs (screens must rise by 1 from 1, each screen's entries together)";
        return r;
      }
      r.groupings.emplace_back(e.screen);
      previous = e.screen;
    }
    // An entry that is not eligible has still opened its screen's grouping, which is how a screen
    // can end up with no slots below.
    if (eligible(e)) r.groupings.back().SlotIDs().push_back(std::string(1, e.slotLetter));
  }

  bool needReRun = false;
  for (const ZPX_Grouping& g : r.groupings) {
    const bool empty = g.SlotIDs().empty();
    r.skipInstalledCheck.push_back(empty);
    if (empty) {
      needReRun = true;
      Emit(debugLine, "All games in slot installed (Main) Screen ID: " + std::to_string(g.ScreenID()));
    }
  }
  if (needReRun) {
    if (!isReRun) {
      r.outcome = SelectionOutcome::ReRun;
      return r;
    }
    // Installed games were already let in for the flagged screens, so another run could not fill
    // an empty one.
    for (const ZPX_Grouping& g : r.groupings)
      if (g.SlotIDs().empty()) {
        r.why = "screen " + std::to_string(g.ScreenID()) + " has no game to show even with installed games";
        return r;
      }
  }

  // Selection: each screen shows the eligible entry at its new rotation index.
  previous = 0;
  int position = 0;
  long long rotation = 0;
  for (const PromoEntry& e : entries) {
    // Must be the same test as in the grouping pass: position counts eligible entries only and is
    // compared with an index limited by the number of slots.
    if (!eligible(e)) continue;
    if (e.screen == previous) {
      ++position;
    } else {
      position = 0;
      const std::string key = keys::AdSlot(e.screen - 1);
      // 64-bit, and anything outside the screen's entries starts again at the first: a stored
      // value is outside data and must not leave a screen without a banner.
      const long long next = static_cast<long long>(store.GetInt(key, 0)) + 1;
      // The order test above put screen n at index n - 1, so this lookup stays in range.
      const auto count =
          static_cast<long long>(r.groupings[static_cast<std::size_t>(e.screen - 1)].SlotIDs().size());
      // With 3 eligible entries a stored 1 gives 2, the third entry; a stored 2 gives 3, which is
      // out of range and becomes 0.
      rotation = (next >= 0 && next < count) ? next : 0;
      if (e.screen >= 1 && e.screen <= kAdFlagScreens &&
          settings.isAd[static_cast<std::size_t>(e.screen - 1)])
        store.SetInt(key, static_cast<int>(rotation));
      previous = e.screen;
    }
    // No screen is empty here and rotation is below its count, so this holds once per screen and
    // both lists end up in screen order.
    if (position == rotation) {
      r.bannerURLs.push_back(e.adurl);
      r.imageURLs.push_back(e.imgurl);
    }
  }
  r.outcome = SelectionOutcome::Chosen;
  return r;
}

BannerSelection::BackscreenResult BannerSelection::SelectBackscreen(
    const std::vector<PromoEntry>& entries, bool isReRun, const std::vector<std::string>& installed,
    int limit, std::vector<std::string> acceptedURLs, std::vector<std::string> acceptedImageURLs,
    std::mt19937& random, const LineSink& debugLine, const LineSink& diagnostic) {
  BackscreenResult r;
  std::vector<std::string> takenIds;
  // Games accepted by an earlier run count as taken, so a re-run over the same entries does not
  // add them twice.
  for (const auto& url : acceptedURLs)
    if (auto id = PromoFeed::ApplicationId(url)) takenIds.push_back(*id);

  const std::size_t acceptedBefore = acceptedURLs.size();
  for (const PromoEntry& e : entries) {
    Emit(debugLine, std::to_string(e.screen));
    if (!isReRun && LinkNamesAny(e.adurl, installed)) continue;
    if (LinkNamesAny(e.adurl, takenIds)) continue;
    auto id = PromoFeed::ApplicationId(e.adurl);
    if (!id) {
      r.why = "the link \"" + e.adurl + "\" holds no application id";
      return r;
    }
    takenIds.push_back(*id);
    acceptedURLs.push_back(e.adurl);
    acceptedImageURLs.push_back(e.imgurl);
  }

  // Only this run's additions count towards the limit. A negative limit is raised to 0 before the
  // cast, which would otherwise make it huge. A re-run skips the test and is Chosen even when
  // still short, so there is no endless loop.
  if (!isReRun && acceptedURLs.size() - acceptedBefore < static_cast<std::size_t>(std::max(limit, 0))) {
    Emit(diagnostic, "Less than " + std::to_string(limit) + " games in slot installed (Backscreen)");
    r.outcome = SelectionOutcome::ReRun;
  } else {
    // Random numbers are drawn only here, so a ReRun answer leaves the generator as it was.
    Shuffle(acceptedURLs, acceptedImageURLs, random);
    r.outcome = SelectionOutcome::Chosen;
  }
  r.bannerURLs = std::move(acceptedURLs);
  r.imageURLs = std::move(acceptedImageURLs);
  return r;
}

void BannerSelection::Shuffle(std::vector<std::string>& a, std::vector<std::string>& b,
                              std::mt19937& random) {
  const std::size_t count = a.size();
  for (std::size_t i = 0; i < count; ++i) {
    // The last pass has range 1 and swaps nothing, but it still takes a number from the generator;
    // ending the loop sooner would change later draws from the same seed.
    const std::size_t j = i + Draw(random, static_cast<std::uint32_t>(count - i));
    std::swap(a[i], a[j]);
    if (i < b.size() && j < b.size()) std::swap(b[i], b[j]);
  }
}
