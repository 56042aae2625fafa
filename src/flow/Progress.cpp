/*
 * Wraps the store's levelMax value in rules for reading, opening and first start, and tells the
 * store which values and merges to accept.
 */
#include "flow/Progress.h"

#include "flow/MenuManager.h"
#include "flow/StoredKeys.h"
#include "platform/store/KeyValueStore.h"

int Progress::LevelMax() const { return store_.GetInt(keys::kLevelMax, 0); }

bool Progress::IsOpen(int level) const { return LevelMax() >= level; }

void Progress::OpenUpTo(int level) {
  // The store is written only to raise the value: with 5 stored, a call for 3 changes nothing and
  // a call for 6 writes 6.
  if (!IsOpen(level)) store_.SetInt(keys::kLevelMax, level);
}

void Progress::OpenFirstLevelOnFirstStart() {
  if (store_.HasKey(keys::kLevelMax)) return;
  store_.SetInt(keys::kLevelMax, 1);
  store_.Save();
}

void Progress::OpenFirstLevelIfNoneOpen() {
  if (LevelMax() == 0) store_.SetInt(keys::kLevelMax, 1);
}

std::optional<int> Progress::LevelInPlay() {
  MenuManager* menu = MenuManager::Instance.Get();
  if (!menu) return std::nullopt;
  return menu->_LevelNumber;
}

void Progress::AddStoreRules(fl::KeyValueStore& store) {
  using Merge = fl::KeyValueStore::Merge;
  auto between = [](int low, int high) { return [low, high](int v) { return v >= low && v <= high; }; };
  auto counter = [](int v) { return v >= 0; };
  store.SetMergeRule(keys::kLevelMax, Merge::Up);
  // Both ends are included, so 0 fails this check, although LevelMax returns 0 for a missing key.
  store.SetValueCheck(keys::kLevelMax, between(1, 21));
  store.SetValueCheck(keys::kFirstLoad, [](int) { return true; });  // only its presence counts
  store.SetValueCheck(keys::kPlayFirstTime, between(0, 1));
  // Only negative page numbers fail here; the menu shows page three for anything above 2.
  store.SetValueCheck(keys::kLevelPage, counter);
  store.SetValueCheck(keys::kShowAd, between(0, 2));
  store.SetValueCheckForPrefix(keys::kAdSlotPrefix, counter);
}
