#pragma once
// Every key the game keeps in the key-value store, in one place. The names are stored on the
// players' devices: never change one. "levelMax" is read and written only through flow/Progress.

#include <string>

namespace keys {

// The highest level number that is open (1 to 21); only grows.
inline constexpr const char* kLevelMax = "levelMax";
// Play has been pressed at least once on this device (tested for presence only).
inline constexpr const char* kFirstLoad = "FirstLoad";
// The level select has been opened after the first play.
inline constexpr const char* kPlayFirstTime = "PlayFirstTime";
// The level-select page chosen last (kept, never read back).
inline constexpr const char* kLevelPage = "LevelPage";
// Interstitial opportunities passed over since the last interstitial: 0, 1 or 2.
inline constexpr const char* kShowAd = "showAd";
// The rotation index of the main promotion banner of screen number n + 1: kAdSlotPrefix + n.
inline constexpr const char* kAdSlotPrefix = "ZPX_ADSlot_";
inline std::string AdSlot(int n) { return kAdSlotPrefix + std::to_string(n); }
// The best finishing time of level n in whole milliseconds of the ride clock: kBestTimePrefix + n;
// only shrinks. Read and written only through timetrial/BestTimes.
inline constexpr const char* kBestTimePrefix = "bestTime_";
inline std::string BestTime(int level) { return kBestTimePrefix + std::to_string(level); }
// The best medal won on level n (0 none, 1 bronze, 2 silver, 3 gold): kBestMedalPrefix + n; only
// grows. Read and written only through timetrial/BestTimes.
inline constexpr const char* kBestMedalPrefix = "bestMedal_";
inline std::string BestMedal(int level) { return kBestMedalPrefix + std::to_string(level); }

}  // namespace keys
