#pragma once
// The player's progress as the store keeps it: "levelMax", the highest open level, and the one
// rule that opens a level. Every reader and writer of "levelMax" goes through here; the names of
// all the stored keys are in flow/StoredKeys.h.

#include <optional>

namespace fl {
class KeyValueStore;
}

class Progress {
 public:
  explicit Progress(fl::KeyValueStore& store) : store_(store) {}

  // The highest open level as stored; 0 when it was never stored.
  int LevelMax() const;
  // Level n is open when levelMax >= n. With nothing stored that opens every level up to 0.
  bool IsOpen(int level) const;
  // The level whose finish opens this one: the one before it, since finishing level n opens
  // n + 1. 0 for the first level (and below), which no finish opens: it is open from the
  // first start.
  static int OpenedByFinishing(int level) { return level > 1 ? level - 1 : 0; }
  // Opens every level up to this one; a level already open stays open (levelMax never shrinks).
  // Not saved here.
  void OpenUpTo(int level);
  // The first start on a device: with no levelMax at all, level 1 opens and is saved at once. A
  // stored value, even 0, is left as it is.
  void OpenFirstLevelOnFirstStart();
  // The older level select: a levelMax of 0 (or none) becomes 1. Not saved here; a negative
  // value is left as it is.
  void OpenFirstLevelIfNoneOpen();

  // The number of the level being played, as the menu placed it; none without a menu.
  static std::optional<int> LevelInPlay();

  // What the store must know about the game's keys: the open level only grows, so a second store
  // object or a stale copy of the game never rolls it back; and which values are sane, so a
  // damaged file's rows are only carried over when they could have been written by the game.
  static void AddStoreRules(fl::KeyValueStore& store);

 private:
  fl::KeyValueStore& store_;
};
