// The promotion feed from the network through the reader and both banner-set rules.
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/JsonReader.h"
#include "platform/store/KeyValueStore.h"
#include "promo/BannerSelection.h"
#include "promo/PromoFeed.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  fl::JsonNode feed = fl::JsonNode::Parse(text);
  // The reader's own surface: walk whatever came, the way careless callers might.
  for (fl::JsonNode slot : feed["slots"]) {
    (void)slot["slotid"].AsString();
    (void)slot["adurl"].AsInt();
    (void)slot["imgurl"].AsNumber();
    (void)slot[std::size_t{3}].IsNull();
  }
  std::string why;
  auto reversed = PromoFeed::Reversed(feed, &why);
  auto entries = PromoFeed::ReadEntries(feed, &why);
  if (reversed) (void)PromoFeed::ReadEntries(*reversed, &why);
  if (!entries) return 0;

  std::vector<std::string> installed;
  for (const PromoEntry& e : *entries) {
    (void)PromoFeed::ParseSlotId(e.imgurl);
    (void)PromoFeed::SplitImageUrl(e.imgurl);
    if (auto id = PromoFeed::ApplicationId(e.adurl); id && installed.size() < 3) installed.push_back(*id);
  }
  // Bytes of the input pick the settings, so the fuzzer explores installed games and flags too.
  BannerSelection::MainSettings settings;
  settings.bundleId = installed.empty() ? "" : installed.front();
  if (size > 0 && data[0] & 1) settings.installed = installed;
  for (std::size_t i = 0; i < settings.isAd.size() && i < size; ++i) settings.isAd[i] = data[i] & 2;

  fl::KeyValueStore store;  // in memory only: never opened
  auto noLine = [](const std::string&) {};
  std::vector<PromoEntry> processing(entries->rbegin(), entries->rend());
  auto main = BannerSelection::SelectMain(processing, {}, settings, store, noLine);
  if (main.outcome == SelectionOutcome::ReRun)
    (void)BannerSelection::SelectMain(processing, main.skipInstalledCheck, settings, store, noLine);
  // And again with the rotation indexes the first selection stored.
  (void)BannerSelection::SelectMain(processing, {}, settings, store, noLine);

  std::mt19937 random(static_cast<unsigned>(size));
  auto back = BannerSelection::SelectBackscreen(
      *entries, false, settings.installed, 1 + static_cast<int>(size % 9), {}, {}, random, noLine, noLine);
  if (back.outcome == SelectionOutcome::ReRun)
    (void)BannerSelection::SelectBackscreen(*entries, true, settings.installed,
                                            1 + static_cast<int>(size % 9), back.bannerURLs, back.imageURLs,
                                            random, noLine, noLine);
  return 0;
}
