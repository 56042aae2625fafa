#pragma once
// The medals a finished ride can win, and what a finish hands to the screens that show it.

#include <optional>
#include <string>

enum class Medal { None = 0, Bronze = 1, Silver = 2, Gold = 3 };

struct RideResult {
  int level = 0;
  long long ms = 0;
  int faults = 0;
  bool newBest = false;
  Medal medal = Medal::None;
  std::optional<long long> previousBestMs;
};

// "GOLD", "SILVER", "BRONZE", or "" for none.
std::string MedalName(Medal medal);
