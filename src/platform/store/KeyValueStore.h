#pragma once
// The game's saved progress and settings: 32-bit integers by key name, backed by one SQLite file in
// the player's data folder. Reads and writes are served from memory; the file only changes on an
// explicit Save(), which writes every change since the last save in one transaction, so a crash or
// a kill in the middle of a save leaves the previously saved values intact.
//
// The file is outside input: a damaged file, or one that is not our store, is moved aside (never
// deleted) and the game starts with an empty store. Nothing here throws or crashes on a bad file.

#include <filesystem>
#include <map>
#include <set>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace fl {

class DebugLog;

class KeyValueStore {
 public:
  explicit KeyValueStore(DebugLog* log = nullptr);  // log may be null
  // Does not save: unsaved changes are dropped. The engine saves explicitly on quit.
  ~KeyValueStore();

  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // Opens the store file, creating it and its parent folders when missing, and replaces the
  // in-memory contents with what the file holds. A damaged file or one that is not a store is
  // renamed to "<file>.damaged-<unix time>" (or "...-<unix time>-<n>" when that exists), one
  // warning naming both paths is logged and the store starts empty on a fresh file. Returns false
  // only when no usable file can be had; the store then keeps working in memory only.
  bool Open(const std::filesystem::path& file);
  bool IsOpen() const { return db_ != nullptr; }
  const std::filesystem::path& File() const { return file_; }

  int GetInt(const std::string& key, int defaultValue = 0) const;
  void SetInt(const std::string& key, int value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Writes every change since the last save (sets and deletions) in one transaction. Returns true
  // when the file now holds the current values (also when there was nothing to write). On failure
  // the changes stay pending, so a later save can still write them.
  bool Save();
  bool HasUnsavedChanges() const { return clearAll_ || !dirty_.empty(); }

  // Current values, unsaved ones included (for the state dump).
  std::map<std::string, int> All() const { return values_; }

 private:
  enum class CheckResult { Usable, Damaged, Unavailable };

  CheckResult OpenAndCheck(const std::filesystem::path& file, std::string& why);
  bool LoadValues(std::string& why);
  bool PrepareStatements(std::string& why);
  bool MoveAside(const std::filesystem::path& file, std::filesystem::path& aside, std::string& why);
  void Close();
  void Warn(const std::string& text) const;
  void Fail(const std::string& text) const;

  DebugLog* log_;
  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;

  std::map<std::string, int> values_;
  // Keys changed or deleted since the last save; whether each is a write or a delete follows from
  // values_ at save time.
  std::set<std::string> dirty_;
  // Keys present in the file with a value we cannot read (text, fraction, out of range). They read
  // as absent, but deleting one must still remove it from the file.
  std::set<std::string> unreadable_;
  // DeleteAll() since the last save: the save empties the table before writing dirty_.
  bool clearAll_ = false;
};

}  // namespace fl
