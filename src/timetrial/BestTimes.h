#pragma once
// The best time and the best medal of every level, as the store keeps them (the keys are in
// flow/StoredKeys.h): the only reader and writer of those keys. A best time only shrinks and a
// medal only grows, also against what another copy of the game wrote to the file meanwhile. A
// stored value that no finish could have written (a time of zero, below it or over an hour, a
// medal outside 0..3) is ignored with a warning, and the next finish replaces it.

#include <optional>
#include <utility>

#include "timetrial/Medal.h"

namespace fl {
class DebugLog;
class KeyValueStore;
}  // namespace fl

class BestTimes {
 public:
  // The longest time kept as a best: a ride of an hour or more is not a time trial.
  static constexpr long long kMaxMs = 60LL * 60 * 1000;
  // The levels with keys and rules.
  static constexpr int kLevels = 20;

  BestTimes(fl::KeyValueStore& store, fl::DebugLog* log = nullptr) : store_(store), log_(log) {}

  static bool SaneTime(long long ms) { return ms > 0 && ms < kMaxMs; }
  static bool SaneMedal(int medal) { return medal >= 0 && medal <= 3; }

  // The best time of a level; none when none (or an absurd one) is stored.
  std::optional<long long> Best(int level) const;
  // The best medal of a level; none when none (or an absurd one) is stored.
  Medal BestMedal(int level) const;

  // The stored best time and medal as they are (0 for none), sane or not: for a label to see
  // cheaply whether they changed. Never shown as they are.
  std::pair<int, int> Stamp(int level) const;

  // A finish in `ms` with this medal: keeps it where it beats what is stored, then saves. The
  // result says whether the time is a new best and what the best was before.
  RideResult Record(int level, long long ms, Medal medal);

  // The keys' directions and checks, registered before the store opens.
  static void AddStoreRules(fl::KeyValueStore& store);

 private:
  void Warn(const char* what, int level, int value) const;

  fl::KeyValueStore& store_;
  fl::DebugLog* log_;
};
