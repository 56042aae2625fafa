#pragma once
// The game's saved progress and settings: 32-bit integers by key name, backed by one SQLite file in
// the player's data folder. Reads and writes are served from memory; the file only changes on an
// explicit Save(), which writes every change since the last save in one transaction, so a crash or
// a kill in the middle of a save leaves the previously saved values intact.
//
// How Save() reaches the file depends on the save mode. Immediate (the default, for tools and
// tests) writes before it returns. The game uses a background mode, so that a slow or locked file
// never holds up a frame: Save() copies the changes and hands them to a writer (a thread of its
// own, or slices between frames in builds without threads), which retries a busy file with growing
// pauses while the game plays on. Saves handed over before the writer gets to them are folded into
// one write; the finish line's save for every bike part that crosses it costs one write at most.
//
// Keys the game gives a direction (SetMergeRule) are merged with the file on every write: the
// highest open level only ever grows, even when another store object, or another copy of the
// game, wrote the file since this one read it.
//
// The file is outside input: a damaged file, or one that is not our store, is moved aside (never
// deleted) and the game starts on a fresh file that holds whatever values could still be read from
// the damaged one and pass their key's check (SetValueCheck); keys without a check are not
// trusted and stay behind. Nothing here throws or crashes on a bad file.

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/store/StoreKeyRules.h"

namespace fl {

class DebugLog;
struct LogLine;
class StoreConnection;
class StoreWriter;
struct StoreBatch;
struct StoreOpenResult;

class KeyValueStore {
 public:
  using Merge = StoreMerge;
  using ValueCheck = std::function<bool(int)>;
  enum class SaveMode { Immediate, Worker, Sliced };
  // The background mode of this build: Worker, or Sliced where the build has no threads.
  static SaveMode BackgroundMode();

  explicit KeyValueStore(DebugLog* log = nullptr);  // log may be null
  // Does not save: changes not yet given to Save() are dropped. In a background mode, what was
  // handed over gets one more try. The engine saves and flushes explicitly on quit.
  ~KeyValueStore();

  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // Set before Open(); the rules and checks are best registered before it too (the salvage of a
  // damaged file runs inside Open()).
  void SetSaveMode(SaveMode mode) { mode_ = mode; }
  SaveMode Mode() const { return mode_; }
  void SetMergeRule(const std::string& key, Merge merge);
  void SetValueCheck(const std::string& key, ValueCheck check);
  void SetValueCheckForPrefix(const std::string& prefix, ValueCheck check);

  // Opens the store file, creating it and its parent folders when missing, and replaces the
  // in-memory contents with what the file holds. A damaged file or one that is not a store is
  // renamed to "<file>.damaged-<unix time>" (or "...-<unix time>-<n>" when that exists), one
  // warning naming both paths is logged (another says what was kept from it and what was lost,
  // and SQLite's whole report goes to the log) and the store starts on a fresh file. A file locked
  // by another program is opened later, once free (its values then join the ones in memory).
  // Returns false when no usable file is open now; the store then keeps working in memory.
  bool Open(const std::filesystem::path& file);
  bool IsOpen() const;
  const std::filesystem::path& File() const { return file_; }

  int GetInt(const std::string& key, int defaultValue = 0) const;
  void SetInt(const std::string& key, int value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Writes every change since the last save (sets and deletions) in one transaction.
  // Immediate: returns true when the file now holds the current values (also when there was
  // nothing to write); on failure the changes stay pending, so a later save can still write them.
  // Background: returns at once without touching the file, true when the changes were handed to
  // the writer (false only when there is no file to write to).
  bool Save();
  // Save() and wait until the file holds everything handed over, at most `limit` (quit time,
  // or a caller that must know the values are on the device). True when they are.
  bool Flush(std::chrono::milliseconds limit);
  // Between frames: lets the sliced writer make its attempt, and takes in the writer's news (log
  // lines, values the file kept over ours, a late open).
  void Pump();
  bool HasUnsavedChanges() const;

  // Current values, unsaved ones included (for the state dump).
  std::map<std::string, int> All() const { return values_; }

  // How many times this thread went into SQLite through any store (for tests).
  static long SqliteCallsOnThisThread();

 private:
  StoreBatch TakeBatch();
  void Log(std::vector<LogLine>& notes) const;
  void TakeKept(const std::map<std::string, int>& kept);
  void TakeLateOpen(StoreOpenResult& opened);
  void AfterWrite();
  void Fail(const std::string& text) const;

  DebugLog* log_;
  std::filesystem::path file_;
  SaveMode mode_ = SaveMode::Immediate;
  std::shared_ptr<const StoreKeyRules> rules_;
  std::unique_ptr<StoreConnection> connection_;  // Immediate
  std::unique_ptr<StoreWriter> writer_;          // background modes
  // Immediate: the file was locked at Open(); the next save tries to open it again.
  bool openBusy_ = false;

  std::map<std::string, int> values_;
  // Keys changed or deleted since the last save; whether each is a write or a delete follows from
  // values_ at save time.
  std::set<std::string> dirty_;
  // Keys present in the file with a value we cannot read (text, fraction, out of range). They read
  // as absent, but deleting one must still remove it from the file.
  std::set<std::string> unreadable_;
  // DeleteAll() since the last save: the save empties the table before writing dirty_.
  bool clearAll_ = false;
  // Keys set or deleted since Open(), and whether everything was: what a late open must not undo.
  std::set<std::string> touched_;
  bool clearedSinceOpen_ = false;
};

}  // namespace fl
