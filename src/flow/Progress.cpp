#include "flow/Progress.h"

#include "flow/MenuManager.h"
#include "flow/StoredKeys.h"
#include "platform/store/KeyValueStore.h"

int Progress::LevelMax() const { return store_.GetInt(keys::kLevelMax, 0); }

bool Progress::IsOpen(int level) const { return LevelMax() >= level; }

void Progress::OpenUpTo(int level) {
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
