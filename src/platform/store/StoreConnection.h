#pragma once
// The store's side that talks to SQLite: opening and checking the file (moving a damaged one
// aside after salvaging what can still be read), loading the values and writing a batch of
// changes in one transaction. It never logs by itself: what happened comes back as lines for the
// caller's log, because it may run on the writer thread while the log belongs to the game's.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/DebugLog.h"
#include "platform/store/StoreBatch.h"
#include "platform/store/StoreKeyRules.h"

struct sqlite3;
struct sqlite3_stmt;

namespace fl {

struct StoreOpenResult {
  enum class Status {
    Usable,       // open, checked and loaded
    Busy,         // another program holds the file's lock: worth trying again later
    Unavailable,  // no usable file (values may still have been loaded, e.g. from a read-only file)
  };
  Status status = Status::Unavailable;
  std::map<std::string, int> values;
  // Keys present in the file with a value we cannot read (text, fraction, out of range).
  std::set<std::string> unreadable;
  // Values carried over from a damaged file that could not be written into the fresh one yet.
  std::map<std::string, int> pending;
};

struct StoreWriteResult {
  enum class Status { Written, Busy, Failed };
  Status status = Status::Failed;
  // Keys whose merge rule kept the file's value over the one written, with that value.
  std::map<std::string, int> kept;
  std::string failedWhile;  // on failure: what the save was doing
  std::string error;        // on failure: SQLite's words
};

class StoreConnection {
 public:
  StoreConnection() = default;
  ~StoreConnection() { Close(); }
  StoreConnection(const StoreConnection&) = delete;
  StoreConnection& operator=(const StoreConnection&) = delete;

  // busyMs: how long SQLite itself may wait for another program's lock (0: not at all).
  StoreOpenResult Open(const std::filesystem::path& file, const StoreKeyRules& rules, int busyMs,
                       std::vector<LogLine>& notes);
  StoreWriteResult Write(const StoreBatch& batch, const StoreKeyRules& rules);
  // For the writer, which never lets SQLite wait: it pauses and tries again itself.
  void SetBusyTimeout(int ms);
  bool IsOpen() const { return db_ != nullptr; }
  const std::filesystem::path& File() const { return file_; }
  void Close();

  // How many times this thread went into SQLite through any connection: lets a test show that
  // the game's thread leaves the file alone while the writer works.
  static long CallsOnThisThread();

 private:
  enum class CheckResult { Usable, Damaged, Busy, Unavailable };
  struct Salvaged {
    std::map<std::string, int> kept;
    std::vector<std::string> lost;  // "key (why)"
    std::string stoppedBy;          // the error that ended a read early, if any
  };

  CheckResult OpenAndCheck(const std::filesystem::path& file, int busyMs, StoreOpenResult& out,
                           std::string& why, std::vector<LogLine>& notes);
  bool LoadValues(StoreOpenResult& out, std::string& why, std::vector<LogLine>& notes);
  bool PrepareStatements(std::string& why);
  Salvaged Salvage(const std::filesystem::path& file, const StoreKeyRules& rules) const;
  bool MoveAside(const std::filesystem::path& file, std::filesystem::path& aside, std::string& why);

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* upsertUp_ = nullptr;
  sqlite3_stmt* upsertDown_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  // Every line of the last integrity check that did not say "ok".
  std::vector<std::string> report_;
};

}  // namespace fl
