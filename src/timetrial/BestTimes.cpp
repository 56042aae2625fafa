/*
 * Best and BestMedal check each stored value before handing it out, and Record relies on them to
 * decide what a finish may overwrite. AddStoreRules gives the store the same limits and the
 * directions for merging, so both sides keep to one rule.
 */
#include "timetrial/BestTimes.h"

#include <string>

#include "flow/StoredKeys.h"
#include "platform/core/DebugLog.h"
#include "platform/store/KeyValueStore.h"

void BestTimes::Warn(const char* what, int level, int value) const {
  if (log_)
    log_->Warning(std::string("best times: the stored ") + what + " of level " + std::to_string(level) +
                  " (" + std::to_string(value) + ") cannot be right; it is ignored");
}

std::optional<long long> BestTimes::Best(int level) const {
  const std::string key = keys::BestTime(level);
  // A missing key is the normal case of an unfinished level and stays silent; a stored 0 gets past
  // this and is warned about.
  if (!store_.HasKey(key)) return std::nullopt;
  const int ms = store_.GetInt(key);
  if (!SaneTime(ms)) {
    Warn("best time", level, ms);
    return std::nullopt;
  }
  return ms;
}

Medal BestTimes::BestMedal(int level) const {
  const std::string key = keys::BestMedal(level);
  if (!store_.HasKey(key)) return Medal::None;
  const int medal = store_.GetInt(key);
  if (!SaneMedal(medal)) {
    Warn("medal", level, medal);
    return Medal::None;
  }
  return static_cast<Medal>(medal);
}

std::pair<int, int> BestTimes::Stamp(int level) const {
  return {store_.GetInt(keys::BestTime(level)), store_.GetInt(keys::BestMedal(level))};
}

RideResult BestTimes::Record(int level, long long ms, Medal medal) {
  RideResult r;
  r.level = level;
  r.ms = ms;
  r.medal = medal;
  // A ride that cannot count leaves the store untouched.
  if (level <= 0 || !SaneTime(ms)) return r;
  // Read before the write below, or the ride would be compared with itself. With 83450 stored,
  // 83120 is a new best; an equal 83450 is not.
  r.previousBestMs = Best(level);
  r.newBest = !r.previousBestMs || ms < *r.previousBestMs;
  // The cast loses nothing, since SaneTime has kept ms under 3600000.
  if (r.newBest) store_.SetInt(keys::BestTime(level), static_cast<int>(ms));
  // The second test is for a stored medal such as 7: BestMedal reports it as None, which a finish
  // without a medal does not beat, so the bad value would stay.
  if (static_cast<int>(medal) > static_cast<int>(BestMedal(level)) ||
      !SaneMedal(store_.GetInt(keys::BestMedal(level))))
    store_.SetInt(keys::BestMedal(level), static_cast<int>(medal));
  store_.Save();
  return r;
}

void BestTimes::AddStoreRules(fl::KeyValueStore& store) {
  using Merge = fl::KeyValueStore::Merge;
  for (int level = 1; level <= kLevels; ++level) {
    // When values are merged the smaller time and the higher medal win.
    store.SetMergeRule(keys::BestTime(level), Merge::Down);
    store.SetMergeRule(keys::BestMedal(level), Merge::Up);
  }
  store.SetValueCheckForPrefix(keys::kBestTimePrefix, [](int v) { return SaneTime(v); });
  store.SetValueCheckForPrefix(keys::kBestMedalPrefix, [](int v) { return SaneMedal(v); });
}
