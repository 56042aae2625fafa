#pragma once
// One save's worth of changes, copied out of the store so it can be written elsewhere (on the
// writer thread, or in slices between frames) while the game goes on changing its values.

#include <map>
#include <optional>
#include <string>

namespace fl {

struct StoreBatch {
  // Empty the table before writing the changes (DeleteAll() since the last save).
  bool clearAll = false;
  // Key to its new value; no value: delete the key.
  std::map<std::string, std::optional<int>> changes;

  bool Empty() const { return !clearAll && changes.empty(); }

  // Folds a later batch into this one: the later values win, and a later clear drops everything
  // this one would have written (it would have been cleared anyway).
  void FoldIn(StoreBatch&& later) {
    if (later.clearAll) {
      clearAll = true;
      changes = std::move(later.changes);
      return;
    }
    for (auto& [key, value] : later.changes) changes[key] = value;
  }
};

}  // namespace fl
