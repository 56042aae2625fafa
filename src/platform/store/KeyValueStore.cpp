#include "platform/store/KeyValueStore.h"

#include <sqlite3.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <limits>
#include <system_error>
#include <utility>

#include "platform/core/DebugLog.h"

namespace fl {

namespace {

constexpr const char* kLogPrefix = "key-value store: ";

// A file that SQLite itself calls damaged or foreign. Anything else (no permission, disk errors, a
// lock held by another program) says nothing about the file's contents, so it is never moved aside.
bool IsDamageCode(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string ErrorText(sqlite3* db, int rc) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  if (text.empty()) text = sqlite3_errstr(rc);
  return text;
}

// Runs one fixed statement to completion, handing every result row to onRow. Only constant SQL
// goes through here; anything that carries a key is bound as a parameter elsewhere.
int Run(sqlite3* db, const char* sql, const std::function<void(sqlite3_stmt*)>& onRow = {}) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return rc;
  }
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    if (onRow) onRow(stmt);
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const unsigned char* text = sqlite3_column_text(stmt, column);
  if (!text) return {};
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
}

bool PathTaken(const std::filesystem::path& path) {
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(path, ec);
  // An unknown status (e.g. no permission to look) counts as taken: never risk overwriting.
  return ec ? ec != std::errc::no_such_file_or_directory
            : status.type() != std::filesystem::file_type::not_found;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, const std::string& suffix) {
  std::filesystem::path out = path;
  out += suffix;
  return out;
}

// SQLite keeps a rollback journal (and, for files last used in WAL mode, a log and an index) next
// to the store. They belong to the file they were written for and must travel with it.
constexpr const char* kCompanionSuffixes[] = {"-journal", "-wal", "-shm"};

}  // namespace

KeyValueStore::KeyValueStore(DebugLog* log) : log_(log) {}

KeyValueStore::~KeyValueStore() { Close(); }

void KeyValueStore::Warn(const std::string& text) const {
  if (log_) log_->Warning(kLogPrefix + text);
}

void KeyValueStore::Fail(const std::string& text) const {
  if (log_) log_->Error(kLogPrefix + text);
}

void KeyValueStore::Close() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(erase_);
  upsert_ = nullptr;
  erase_ = nullptr;
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool KeyValueStore::Open(const std::filesystem::path& file) {
  Close();
  file_ = file;
  values_.clear();
  dirty_.clear();
  unreadable_.clear();
  clearAll_ = false;

  const std::string memoryOnly = "; keeping values in memory only";
  std::error_code ec;
  if (file.has_parent_path()) {
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
      Fail("cannot create the folder " + file.parent_path().string() + " (" + ec.message() + ")" +
           memoryOnly);
      return false;
    }
  }
  if (PathTaken(file) && !std::filesystem::is_regular_file(file, ec)) {
    // A folder or device where the store should be is not ours to move; leave it alone.
    Fail(file.string() + " exists but is not a file" + memoryOnly);
    return false;
  }

  std::string why;
  CheckResult result = OpenAndCheck(file, why);
  if (result == CheckResult::Damaged) {
    std::filesystem::path aside;
    std::string moveWhy;
    if (!MoveAside(file, aside, moveWhy)) {
      Fail(file.string() + " is damaged (" + why + ") and could not be moved aside (" + moveWhy + ")" +
           memoryOnly);
      return false;
    }
    Warn(file.string() + " was damaged (" + why + "); moved it to " + aside.string() +
         " and started with an empty store");
    result = OpenAndCheck(file, why);
  }
  if (result != CheckResult::Usable) {
    Fail("cannot use " + file.string() + " (" + why + ")" + memoryOnly);
    return false;
  }
  return true;
}

KeyValueStore::CheckResult KeyValueStore::OpenAndCheck(const std::filesystem::path& file, std::string& why) {
  auto giveUp = [&](int rc, CheckResult result, std::string text = {}) {
    why = text.empty() ? ErrorText(db_, rc) : std::move(text);
    Close();
    values_.clear();
    unreadable_.clear();
    return result;
  };
  auto classify = [&](int rc) {
    return giveUp(rc, IsDamageCode(rc) ? CheckResult::Damaged : CheckResult::Unavailable);
  };

  int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return classify(rc);
  sqlite3_extended_result_codes(db_, 1);
  // Another copy of the game may be saving right now; wait briefly rather than fail at once.
  sqlite3_busy_timeout(db_, 500);
  // The file may have been written by anything: do not let its schema run functions or let
  // statements rewrite the schema behind SQLite's back.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);

  // The first read also rolls back a save that was cut short, before we look at anything.
  // The full check, not quick_check: only it compares the key index with the table, and a file
  // whose index is out of step reads fine but fails every save (found by fuzzing the store file).
  // The store holds a few hundred rows at most, so the full check costs nothing noticeable.
  std::string firstLine;
  rc = Run(db_, "PRAGMA integrity_check", [&](sqlite3_stmt* s) {
    if (firstLine.empty()) firstLine = ColumnText(s, 0);
  });
  // A plain error from the first read of the file is SQLite refusing its contents (say, a
  // schema format it does not know: "unsupported file format"). Busy, read-only and I/O
  // failures have codes of their own. Such a file can never be used, so it is moved aside like
  // a damaged one; otherwise every later start would fail on it again and no progress would
  // ever be saved.
  if ((rc & 0xff) == SQLITE_ERROR) return giveUp(rc, CheckResult::Damaged);
  if (rc != SQLITE_OK) return classify(rc);
  if (firstLine != "ok") {
    // The report can run over several lines; the log gets one line per event.
    firstLine = firstLine.substr(0, firstLine.find('\n'));
    return giveUp(rc, CheckResult::Damaged, "integrity check failed: " + firstLine);
  }

  std::string kvType;
  int otherObjects = 0;
  rc = Run(db_, "SELECT type, name FROM sqlite_schema", [&](sqlite3_stmt* s) {
    const std::string name = ColumnText(s, 1);
    if (name == "kv") {
      kvType = ColumnText(s, 0);
    } else if (name.rfind("sqlite_", 0) != 0) {
      ++otherObjects;
    }
  });
  if (rc != SQLITE_OK) return classify(rc);

  if (kvType.empty() && otherObjects > 0) {
    return giveUp(rc, CheckResult::Damaged, "it holds other tables, not the game's store");
  }
  if (!kvType.empty()) {
    if (kvType != "table") return giveUp(rc, CheckResult::Damaged, "\"kv\" is a " + kvType + ", not a table");
    int columns = 0;
    bool keyOk = false;
    bool valueOk = false;
    rc = Run(db_, "PRAGMA table_info(kv)", [&](sqlite3_stmt* s) {
      ++columns;
      const std::string name = ColumnText(s, 1);
      if (name == "key" && sqlite3_column_int(s, 5) == 1) keyOk = true;
      if (name == "value") valueOk = true;
    });
    if (rc != SQLITE_OK) return classify(rc);
    if (columns != 2 || !keyOk || !valueOk) {
      return giveUp(rc, CheckResult::Damaged, "table \"kv\" does not have the store's columns");
    }
  }

  // A rollback journal with full syncs: once Save() returns, the values are on the device and a
  // kill at any later moment cannot lose them; a kill during a save rolls back to the old values.
  rc = Run(db_, "PRAGMA journal_mode=DELETE");
  if (rc == SQLITE_OK) rc = Run(db_, "PRAGMA synchronous=FULL");
  if (rc != SQLITE_OK) return classify(rc);

  if (kvType.empty()) {
    rc = Run(db_, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)");
    if (rc != SQLITE_OK) return classify(rc);
  }

  std::string loadWhy;
  if (!LoadValues(loadWhy)) return giveUp(SQLITE_ERROR, CheckResult::Unavailable, loadWhy);
  if (sqlite3_db_readonly(db_, "main") == 1) {
    // Keep what we read so the player's progress still shows; it just cannot be saved.
    std::map<std::string, int> loaded = std::move(values_);
    giveUp(SQLITE_READONLY, CheckResult::Unavailable);
    values_ = std::move(loaded);
    why = "the file is read-only; its values are loaded but cannot be saved";
    return CheckResult::Unavailable;
  }
  if (!PrepareStatements(why)) return giveUp(SQLITE_ERROR, CheckResult::Unavailable, why);
  return CheckResult::Usable;
}

bool KeyValueStore::LoadValues(std::string& why) {
  int ignored = 0;
  const int rc = Run(db_, "SELECT key, value FROM kv", [&](sqlite3_stmt* s) {
    if (sqlite3_column_type(s, 0) != SQLITE_TEXT) {
      ++ignored;  // Not addressable by any key the game can ask for.
      return;
    }
    std::string key = ColumnText(s, 0);
    const sqlite3_int64 value = sqlite3_column_int64(s, 1);
    if (sqlite3_column_type(s, 1) != SQLITE_INTEGER || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max()) {
      ++ignored;
      unreadable_.insert(std::move(key));
      return;
    }
    values_[std::move(key)] = static_cast<int>(value);
  });
  if (rc != SQLITE_OK) {
    why = "cannot read the values: " + ErrorText(db_, rc);
    return false;
  }
  if (ignored > 0) {
    Warn(file_.string() + ": ignored " + std::to_string(ignored) +
         " entries that do not hold a whole number");
  }
  return true;
}

bool KeyValueStore::PrepareStatements(std::string& why) {
  const char* upsertSql =
      "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
  const char* eraseSql = "DELETE FROM kv WHERE key = ?1";
  int rc = sqlite3_prepare_v2(db_, upsertSql, -1, &upsert_, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, eraseSql, -1, &erase_, nullptr);
  if (rc != SQLITE_OK) {
    why = "cannot prepare the save statements: " + ErrorText(db_, rc);
    return false;
  }
  return true;
}

bool KeyValueStore::MoveAside(const std::filesystem::path& file, std::filesystem::path& aside,
                              std::string& why) {
  // The suffixes are appended, not made with "literal" + std::string: g++ 12 at -O3 warns
  // (wrongly) about the latter.
  std::string stamp = ".damaged-";
  stamp += std::to_string(std::time(nullptr));
  const std::filesystem::path base = WithSuffix(file, stamp);
  aside = base;
  for (int n = 2; PathTaken(aside); ++n) {
    if (n > 1000) {
      why = "no free name next to " + base.string();
      return false;
    }
    std::string counter = "-";
    counter += std::to_string(n);
    aside = WithSuffix(base, counter);
  }
  std::error_code ec;
  std::filesystem::rename(file, aside, ec);
  if (ec) {
    why = "renaming to " + aside.string() + " failed: " + ec.message();
    return false;
  }
  for (const char* suffix : kCompanionSuffixes) {
    const std::filesystem::path companion = WithSuffix(file, suffix);
    if (!PathTaken(companion)) continue;
    // A leftover journal next to the fresh file would be replayed into it.
    std::filesystem::rename(companion, WithSuffix(aside, suffix), ec);
    if (ec) {
      why = "moved the file to " + aside.string() + " but not " + companion.string() + ": " + ec.message();
      return false;
    }
  }
  return true;
}

int KeyValueStore::GetInt(const std::string& key, int defaultValue) const {
  const auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void KeyValueStore::SetInt(const std::string& key, int value) {
  const auto [it, inserted] = values_.try_emplace(key, value);
  if (!inserted) {
    if (it->second == value) return;
    it->second = value;
  }
  dirty_.insert(key);
}

bool KeyValueStore::HasKey(const std::string& key) const { return values_.count(key) > 0; }

void KeyValueStore::DeleteKey(const std::string& key) {
  if (values_.erase(key) > 0 || unreadable_.count(key) > 0) dirty_.insert(key);
}

void KeyValueStore::DeleteAll() {
  values_.clear();
  dirty_.clear();
  unreadable_.clear();
  clearAll_ = true;
}

bool KeyValueStore::Save() {
  if (!db_) return false;
  if (!HasUnsavedChanges()) return true;

  auto fail = [&](int rc, const char* what) {
    const std::string text = ErrorText(db_, rc);
    if (!sqlite3_get_autocommit(db_)) Run(db_, "ROLLBACK");
    sqlite3_reset(upsert_);
    sqlite3_reset(erase_);
    Fail(std::string("saving ") + file_.string() + " failed while " + what + ": " + text +
         "; the previously saved values are kept");
    return false;
  };

  int rc = Run(db_, "BEGIN IMMEDIATE");
  if (rc != SQLITE_OK) return fail(rc, "starting the transaction");
  if (clearAll_) {
    rc = Run(db_, "DELETE FROM kv");
    if (rc != SQLITE_OK) return fail(rc, "clearing the table");
  }
  for (const std::string& key : dirty_) {
    const auto it = values_.find(key);
    sqlite3_stmt* stmt = it != values_.end() ? upsert_ : erase_;
    rc = sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc == SQLITE_OK && it != values_.end()) rc = sqlite3_bind_int64(stmt, 2, it->second);
    if (rc == SQLITE_OK) {
      rc = sqlite3_step(stmt);
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    sqlite3_reset(stmt);
    if (rc != SQLITE_OK) return fail(rc, "writing a key");
  }
  rc = Run(db_, "COMMIT");
  if (rc != SQLITE_OK) return fail(rc, "committing");

  for (const std::string& key : dirty_) unreadable_.erase(key);
  dirty_.clear();
  clearAll_ = false;
  return true;
}

}  // namespace fl
