#include "platform/store/StoreConnection.h"

#include <sqlite3.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

namespace fl {

namespace {

constexpr const char* kLogPrefix = "key-value store: ";

thread_local long tSqliteCalls = 0;

void Note(std::vector<LogLine>& notes, LogLevel level, const std::string& text) {
  notes.push_back(LogLine{level, kLogPrefix + text});
}

// A key from a damaged file, fit for one log line: control bytes shown as '?', long keys cut.
std::string Printable(const std::string& key) {
  std::string out;
  for (char c : key.substr(0, 40)) out += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
  if (key.size() > 40) out += "...";
  return out;
}

// A file that SQLite itself calls damaged or foreign. Anything else (no permission, disk errors, a
// lock held by another program) says nothing about the file's contents, so it is never moved aside.
bool IsDamageCode(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool IsBusyCode(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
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

long StoreConnection::CallsOnThisThread() { return tSqliteCalls; }

void StoreConnection::SetBusyTimeout(int ms) {
  if (!db_) return;
  ++tSqliteCalls;
  sqlite3_busy_timeout(db_, ms);
}

void StoreConnection::Close() {
  if (!db_) return;
  ++tSqliteCalls;
  for (sqlite3_stmt** stmt : {&upsert_, &upsertUp_, &upsertDown_, &erase_}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

StoreOpenResult StoreConnection::Open(const std::filesystem::path& file, const StoreKeyRules& rules,
                                      int busyMs, std::vector<LogLine>& notes) {
  ++tSqliteCalls;
  Close();
  file_ = file;
  StoreOpenResult out;

  const std::string memoryOnly = "; keeping values in memory only";
  std::error_code ec;
  if (file.has_parent_path()) {
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
      Note(
          notes, LogLevel::Error,
          "cannot create the folder " + file.parent_path().string() + " (" + ec.message() + ")" + memoryOnly);
      return out;
    }
  }
  if (PathTaken(file) && !std::filesystem::is_regular_file(file, ec)) {
    // A folder or device where the store should be is not ours to move; leave it alone.
    Note(notes, LogLevel::Error, file.string() + " exists but is not a file" + memoryOnly);
    return out;
  }

  std::string why;
  CheckResult result = OpenAndCheck(file, busyMs, out, why, notes);
  if (result == CheckResult::Damaged) {
    // The whole report goes to the log; the warning below carries its first line only.
    for (const std::string& line : report_)
      Note(notes, LogLevel::Info, "integrity report of " + file.string() + ": " + line);
    const Salvaged salvaged = Salvage(file, rules);
    std::filesystem::path aside;
    std::string moveWhy;
    if (!MoveAside(file, aside, moveWhy)) {
      Note(notes, LogLevel::Error,
           file.string() + " is damaged (" + why + ") and could not be moved aside (" + moveWhy + ")" +
               memoryOnly);
      // What could be read still shows; it cannot be saved over the damaged file.
      out.values = salvaged.kept;
      return out;
    }
    Note(notes, LogLevel::Warning,
         file.string() + " was damaged (" + why + "); moved it to " + aside.string() +
             (salvaged.kept.empty() ? std::string(" and started with an empty store")
                                    : " and started a fresh store with the " +
                                          std::to_string(salvaged.kept.size()) + " values read from it"));
    if (!salvaged.kept.empty() || !salvaged.lost.empty() || !salvaged.stoppedBy.empty()) {
      std::string text = "from the damaged file, kept ";
      if (salvaged.kept.empty()) text += "nothing";
      bool first = true;
      for (const auto& [key, value] : salvaged.kept) {
        text += (first ? "" : ", ") + Printable(key) + "=" + std::to_string(value);
        first = false;
      }
      text += "; lost ";
      if (salvaged.lost.empty()) text += "nothing that could be read";
      for (std::size_t i = 0; i < salvaged.lost.size() && i < 10; ++i)
        text += (i ? ", " : "") + salvaged.lost[i];
      if (salvaged.lost.size() > 10) text += " and " + std::to_string(salvaged.lost.size() - 10) + " more";
      if (!salvaged.stoppedBy.empty())
        text += "; rows past a damaged spot could not be read (" + salvaged.stoppedBy + ")";
      Note(notes, LogLevel::Warning, text);
    }
    out = StoreOpenResult{};
    result = OpenAndCheck(file, busyMs, out, why, notes);
    if (result == CheckResult::Usable && !salvaged.kept.empty()) {
      StoreBatch carried;
      for (const auto& [key, value] : salvaged.kept) carried.changes[key] = value;
      const StoreWriteResult written = Write(carried, rules);
      if (written.status != StoreWriteResult::Status::Written) {
        Note(notes, LogLevel::Error,
             "could not write the values read from the damaged file into " + file.string() + " (" +
                 written.error + "); they stay in memory until the next save");
      }
      out.values = salvaged.kept;
      if (written.status != StoreWriteResult::Status::Written) out.pending = salvaged.kept;
    }
  }
  if (result == CheckResult::Busy) {
    Note(notes, LogLevel::Warning,
         file.string() + " is in use by another program (" + why +
             "); keeping values in memory only until it is free, and trying again");
    out.status = StoreOpenResult::Status::Busy;
    return out;
  }
  if (result != CheckResult::Usable) {
    Note(notes, LogLevel::Error, "cannot use " + file.string() + " (" + why + ")" + memoryOnly);
    return out;
  }
  out.status = StoreOpenResult::Status::Usable;
  return out;
}

StoreConnection::CheckResult StoreConnection::OpenAndCheck(const std::filesystem::path& file, int busyMs,
                                                           StoreOpenResult& out, std::string& why,
                                                           std::vector<LogLine>& notes) {
  report_.clear();
  auto giveUp = [&](int rc, CheckResult result, std::string text = {}) {
    why = text.empty() ? ErrorText(db_, rc) : std::move(text);
    Close();
    out.values.clear();
    out.unreadable.clear();
    return result;
  };
  auto classify = [&](int rc) {
    return giveUp(rc, IsDamageCode(rc) ? CheckResult::Damaged
                      : IsBusyCode(rc) ? CheckResult::Busy
                                       : CheckResult::Unavailable);
  };

  int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return classify(rc);
  sqlite3_extended_result_codes(db_, 1);
  // Another copy of the game may be saving right now. Where waiting is allowed (the start, or the
  // writer thread), wait briefly rather than fail at once; the game's frames never wait.
  sqlite3_busy_timeout(db_, busyMs);
  // The file may have been written by anything: do not let its schema run functions or let
  // statements rewrite the schema behind SQLite's back.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);

  // The first read also rolls back a save that was cut short, before we look at anything.
  // The full check, not quick_check: only it compares the key index with the table, and a file
  // whose index is out of step reads fine but fails every save (found by fuzzing the store file).
  // The store holds a few hundred rows at most, so the full check costs nothing noticeable.
  std::vector<std::string> report;
  rc = Run(db_, "PRAGMA integrity_check", [&](sqlite3_stmt* s) { report.push_back(ColumnText(s, 0)); });
  // A plain error from the first read of the file is SQLite refusing its contents (say, a
  // schema format it does not know: "unsupported file format"). Busy, read-only and I/O
  // failures have codes of their own. Such a file can never be used, so it is moved aside like
  // a damaged one; otherwise every later start would fail on it again and no progress would
  // ever be saved.
  if ((rc & 0xff) == SQLITE_ERROR || (rc != SQLITE_OK && IsDamageCode(rc))) {
    report_.push_back(ErrorText(db_, rc));
    return giveUp(rc, CheckResult::Damaged);
  }
  if (rc != SQLITE_OK) return classify(rc);
  if (report.empty() || report.front() != "ok") {
    report_ = report;
    // The report can run over several lines; the warning gets the first, the log all of them.
    std::string firstLine = report.empty() ? std::string("no answer") : report.front();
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

  // A rollback journal with full syncs: once a save returns, the values are on the device and a
  // kill at any later moment cannot lose them; a kill during a save rolls back to the old values.
  rc = Run(db_, "PRAGMA journal_mode=DELETE");
  if (rc == SQLITE_OK) rc = Run(db_, "PRAGMA synchronous=FULL");
  if (rc != SQLITE_OK) return classify(rc);

  if (kvType.empty()) {
    rc = Run(db_, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)");
    if (rc != SQLITE_OK) return classify(rc);
  }

  std::string loadWhy;
  if (!LoadValues(out, loadWhy, notes)) {
    const bool busy =
        loadWhy.find("locked") != std::string::npos || loadWhy.find("busy") != std::string::npos;
    return giveUp(SQLITE_ERROR, busy ? CheckResult::Busy : CheckResult::Unavailable, loadWhy);
  }
  if (sqlite3_db_readonly(db_, "main") == 1) {
    // Keep what we read so the player's progress still shows; it just cannot be saved.
    std::map<std::string, int> loaded = std::move(out.values);
    giveUp(SQLITE_READONLY, CheckResult::Unavailable);
    out.values = std::move(loaded);
    why = "the file is read-only; its values are loaded but cannot be saved";
    return CheckResult::Unavailable;
  }
  if (!PrepareStatements(why)) return giveUp(SQLITE_ERROR, CheckResult::Unavailable, why);
  return CheckResult::Usable;
}

bool StoreConnection::LoadValues(StoreOpenResult& out, std::string& why, std::vector<LogLine>& notes) {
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
      out.unreadable.insert(std::move(key));
      return;
    }
    out.values[std::move(key)] = static_cast<int>(value);
  });
  if (rc != SQLITE_OK) {
    why = "cannot read the values: " + ErrorText(db_, rc);
    return false;
  }
  if (ignored > 0) {
    Note(
        notes, LogLevel::Warning,
        file_.string() + ": ignored " + std::to_string(ignored) + " entries that do not hold a whole number");
  }
  return true;
}

bool StoreConnection::PrepareStatements(std::string& why) {
  // A key with a direction keeps the file's value when that is further along: another copy of the
  // game (or an older store object) may have raised it since this one read the file. Only a whole
  // number in range counts; anything else in the file is overwritten as before.
  const char* upsertSql =
      "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
  const char* upsertUpSql =
      "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = CASE WHEN "
      "typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647 AND value > excluded.value "
      "THEN value ELSE excluded.value END RETURNING value";
  const char* upsertDownSql =
      "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = CASE WHEN "
      "typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647 AND value < excluded.value "
      "THEN value ELSE excluded.value END RETURNING value";
  const char* eraseSql = "DELETE FROM kv WHERE key = ?1";
  int rc = sqlite3_prepare_v2(db_, upsertSql, -1, &upsert_, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, upsertUpSql, -1, &upsertUp_, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, upsertDownSql, -1, &upsertDown_, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, eraseSql, -1, &erase_, nullptr);
  if (rc != SQLITE_OK) {
    why = "cannot prepare the save statements: " + ErrorText(db_, rc);
    return false;
  }
  return true;
}

StoreConnection::Salvaged StoreConnection::Salvage(const std::filesystem::path& file,
                                                   const StoreKeyRules& rules) const {
  ++tSqliteCalls;
  Salvaged out;
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  if (rc != SQLITE_OK) {
    out.stoppedBy = ErrorText(db, rc);
    sqlite3_close_v2(db);
    return out;
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);

  // Every value read for a key, from every way of reaching the rows: a damaged page stops one
  // walk of the table but not the walk from the other end, nor a lookup through the key index.
  // Keys are only ever taken from the table's rows: a damaged index can pair a key with the row
  // of another (the plain query "WHERE key = ?" then reads the wrong key's value).
  std::map<std::string, std::vector<sqlite3_int64>> found;
  std::map<std::string, std::string> unreadable;
  auto note = [&](int code) {
    if (code != SQLITE_OK && out.stoppedBy.empty()) out.stoppedBy = ErrorText(db, code);
  };
  auto take = [&](sqlite3_stmt* s) {
    if (sqlite3_column_type(s, 0) != SQLITE_TEXT) return;
    std::string key = ColumnText(s, 0);
    if (sqlite3_column_type(s, 1) != SQLITE_INTEGER) {
      unreadable.emplace(std::move(key), "not a whole number");
      return;
    }
    found[std::move(key)].push_back(sqlite3_column_int64(s, 1));
  };
  note(Run(db, "SELECT key, value FROM kv", take));
  note(Run(db, "SELECT key, value FROM kv ORDER BY rowid DESC", take));
  for (const std::string& key : rules.NamedKeys()) {
    // The index finds the row; the key is then read from the row itself, so an index entry that
    // points at another key's row is not taken for this key. When the row's own key is one the
    // game does not know and the table has no row for the asked key, it is the row's key that was
    // damaged (a flipped letter): the index still knows whose row it is.
    const bool inRows = found.count(key) > 0;
    sqlite3_stmt* find = nullptr;
    sqlite3_stmt* row = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT rowid FROM kv WHERE key = ?1", -1, &find, nullptr);
    if (rc == SQLITE_OK)
      rc = sqlite3_prepare_v2(db, "SELECT key, value FROM kv WHERE rowid = ?1", -1, &row, nullptr);
    if (rc == SQLITE_OK)
      rc = sqlite3_bind_text64(find, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    while (rc == SQLITE_OK && (rc = sqlite3_step(find)) == SQLITE_ROW) {
      sqlite3_reset(row);
      sqlite3_bind_int64(row, 1, sqlite3_column_int64(find, 0));
      int rowRc = sqlite3_step(row);
      if (rowRc == SQLITE_ROW) {
        const std::string rowKey = ColumnText(row, 0);
        if (rowKey == key) {
          take(row);
        } else if (!inRows && sqlite3_column_type(row, 1) == SQLITE_INTEGER &&
                   rules.Judge(rowKey, 0) == StoreKeyRules::Verdict::Unknown) {
          found.erase(rowKey);
          found[key].push_back(sqlite3_column_int64(row, 1));
        }
      }
      if (rowRc != SQLITE_ROW && rowRc != SQLITE_DONE) note(rowRc);
      rc = SQLITE_OK;
    }
    if (rc != SQLITE_DONE) note(rc);
    sqlite3_finalize(find);
    sqlite3_finalize(row);
  }
  sqlite3_close_v2(db);

  for (const auto& [key, values] : found) {
    std::optional<int> best;
    std::string refusal;
    for (const sqlite3_int64 value : values) {
      if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        refusal = "out of range";
        continue;
      }
      const int v = static_cast<int>(value);
      switch (rules.Judge(key, v)) {
        case StoreKeyRules::Verdict::Valid:
          best = best ? rules.Prefer(key, *best, v) : v;
          break;
        case StoreKeyRules::Verdict::Invalid:
          refusal = std::to_string(v) + " fails its check";
          break;
        case StoreKeyRules::Verdict::Unknown:
          refusal = "no check for this key";
          break;
      }
    }
    if (best) {
      out.kept[key] = *best;
    } else {
      out.lost.push_back(Printable(key) + " (" + refusal + ")");
    }
  }
  for (const auto& [key, why] : unreadable) {
    if (!out.kept.count(key) && !found.count(key)) out.lost.push_back(Printable(key) + " (" + why + ")");
  }
  return out;
}

StoreWriteResult StoreConnection::Write(const StoreBatch& batch, const StoreKeyRules& rules) {
  ++tSqliteCalls;
  StoreWriteResult out;
  if (!db_) {
    out.failedWhile = "opening the file";
    out.error = "the file is not open";
    return out;
  }
  auto fail = [&](int rc, const char* what) {
    out.error = ErrorText(db_, rc);
    out.failedWhile = what;
    out.status = IsBusyCode(rc) ? StoreWriteResult::Status::Busy : StoreWriteResult::Status::Failed;
    out.kept.clear();
    if (!sqlite3_get_autocommit(db_)) Run(db_, "ROLLBACK");
    for (sqlite3_stmt* stmt : {upsert_, upsertUp_, upsertDown_, erase_}) sqlite3_reset(stmt);
    return out;
  };

  int rc = Run(db_, "BEGIN IMMEDIATE");
  if (rc != SQLITE_OK) return fail(rc, "starting the transaction");
  if (batch.clearAll) {
    rc = Run(db_, "DELETE FROM kv");
    if (rc != SQLITE_OK) return fail(rc, "clearing the table");
  }
  for (const auto& [key, value] : batch.changes) {
    const StoreMerge merge = rules.MergeFor(key);
    sqlite3_stmt* stmt = !value                      ? erase_
                         : merge == StoreMerge::Up   ? upsertUp_
                         : merge == StoreMerge::Down ? upsertDown_
                                                     : upsert_;
    rc = sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc == SQLITE_OK && value) rc = sqlite3_bind_int64(stmt, 2, *value);
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      // The value the file holds now (only the statements with a direction return it).
      if (sqlite3_column_type(stmt, 0) == SQLITE_INTEGER) {
        const sqlite3_int64 stored = sqlite3_column_int64(stmt, 0);
        if (value && stored != *value) out.kept[key] = static_cast<int>(stored);
      }
      rc = SQLITE_OK;
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    sqlite3_reset(stmt);
    if (rc != SQLITE_OK) return fail(rc, "writing a key");
    // The file kept a value its check finds insane (a best time of 0): the save replaces it.
    if (const auto kept = out.kept.find(key);
        kept != out.kept.end() && rules.Judge(key, kept->second) == StoreKeyRules::Verdict::Invalid) {
      out.kept.erase(kept);
      rc = sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
      if (rc == SQLITE_OK) rc = sqlite3_bind_int64(upsert_, 2, *value);
      if (rc == SQLITE_OK) rc = sqlite3_step(upsert_);
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
      sqlite3_reset(upsert_);
      if (rc != SQLITE_OK) return fail(rc, "writing a key");
    }
  }
  rc = Run(db_, "COMMIT");
  if (rc != SQLITE_OK) return fail(rc, "committing");
  out.status = StoreWriteResult::Status::Written;
  return out;
}

bool StoreConnection::MoveAside(const std::filesystem::path& file, std::filesystem::path& aside,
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

}  // namespace fl
