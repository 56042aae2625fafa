/*
 * Exercises the integer key-value store against real SQLite files, then the choice of the folder
 * they live in. Changes stay in memory until Save, so the tests compare the store's own view with
 * what a second store reads from the file. Other tests put damaged, foreign or locked files in the
 * way and check that old data is kept and that the log says what happened. The fixture gives each
 * test a new folder and log.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/DataPaths.h"
#include "platform/core/DebugLog.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreTestFiles.h"

namespace fl {
namespace {

namespace fs = std::filesystem;

using fltest::ReadBytes;
using fltest::WriteBytes;

// Runs SQL on a file through SQLite directly, bypassing the store, to set up or inspect the disk.
void RawExec(const fs::path& file, const std::string& sql) {
  // The error text is copied and the connection closed before the result is asserted, because a
  // failed assertion returns at once and would leave both behind. It leaves just this function;
  // the calling test goes on.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  const std::string text = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << text;
}

// What a fresh reader of the file sees, so unsaved values cannot leak in through shared memory.
std::map<std::string, int> OnDisk(const fs::path& file) {
  KeyValueStore reader;
  // EXPECT is used because ASSERT returns without a value and does not compile in a function that
  // returns one.
  EXPECT_TRUE(reader.Open(file));
  return reader.All();
}

// An empty part is found in any text, so passing "" returns all lines of the given level.
std::vector<std::string> LinesWith(const DebugLog& log, LogLevel level, const std::string& part) {
  std::vector<std::string> out;
  for (const LogLine& line : log.Lines()) {
    if (line.level == level && line.text.find(part) != std::string::npos) out.push_back(line.text);
  }
  return out;
}

using fltest::AsideFiles;

class KeyValueStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fltest::FreshTestFolder("flipline-kv");
    file = dir / "store.sqlite3";
  }
  // This deletes the parent of dir, so the folder handed out by FreshTestFolder must sit inside
  // one that belongs to this test alone.
  void TearDown() override { fs::remove_all(dir.parent_path()); }

  fs::path dir;
  fs::path file;
  // The stores hold a pointer to this log. As a fixture member it outlives the stores created in
  // the test bodies.
  DebugLog log;
};

TEST_F(KeyValueStoreTest, ReadsWritesAndDeletesInMemory) {
  KeyValueStore store(&log);
  ASSERT_TRUE(store.Open(file));
  EXPECT_FALSE(store.HasUnsavedChanges());

  EXPECT_FALSE(store.HasKey("levelMax"));
  EXPECT_EQ(store.GetInt("levelMax"), 0);
  EXPECT_EQ(store.GetInt("levelMax", 7), 7);

  store.SetInt("levelMax", 3);
  store.SetInt("levelMax", 4);
  // The two ends of the int range must come back exactly, so no value can be set aside to mean
  // "absent".
  store.SetInt("low", INT_MIN);
  store.SetInt("high", INT_MAX);
  EXPECT_TRUE(store.HasKey("levelMax"));
  EXPECT_EQ(store.GetInt("levelMax", 7), 4);
  EXPECT_TRUE(store.HasUnsavedChanges());
  EXPECT_EQ(store.All(), (std::map<std::string, int>{{"high", INT_MAX}, {"levelMax", 4}, {"low", INT_MIN}}));

  store.DeleteKey("levelMax");
  // Deleting a key that was not there is allowed and does nothing visible.
  store.DeleteKey("never-written");
  EXPECT_FALSE(store.HasKey("levelMax"));
  EXPECT_EQ(store.GetInt("levelMax", -1), -1);

  store.DeleteAll();
  EXPECT_TRUE(store.All().empty());
}

TEST_F(KeyValueStoreTest, OnlySavedValuesReachTheFile) {
  KeyValueStore store(&log);
  ASSERT_TRUE(store.Open(file));
  store.SetInt("levelMax", 1);
  store.SetInt("FirstLoad", 1);
  ASSERT_TRUE(store.Save());
  EXPECT_FALSE(store.HasUnsavedChanges());

  store.SetInt("levelMax", 5);
  store.SetInt("showAd", 2);
  store.DeleteKey("FirstLoad");
  EXPECT_TRUE(store.HasUnsavedChanges());
  // Three changes are pending, an overwrite, a new key and a delete, and none of them may show in
  // the file yet: levelMax is still 1, FirstLoad is still there and showAd is missing.
  EXPECT_EQ(OnDisk(file), (std::map<std::string, int>{{"FirstLoad", 1}, {"levelMax", 1}}));

  ASSERT_TRUE(store.Save());
  EXPECT_EQ(OnDisk(file), (std::map<std::string, int>{{"levelMax", 5}, {"showAd", 2}}));
  EXPECT_TRUE(store.Save()) << "a save with nothing to write still succeeds";
}

// The inner block ends the store's life before the file is read, so a destructor that saved would
// be caught by "dropped" turning up.
TEST_F(KeyValueStoreTest, DestroyingTheStoreDropsUnsavedChanges) {
  {
    KeyValueStore store(&log);
    ASSERT_TRUE(store.Open(file));
    store.SetInt("kept", 1);
    ASSERT_TRUE(store.Save());
    store.SetInt("dropped", 2);
  }
  EXPECT_EQ(OnDisk(file), (std::map<std::string, int>{{"kept", 1}}));
}

TEST_F(KeyValueStoreTest, DeleteAllIsAppliedAtSave) {
  KeyValueStore store(&log);
  ASSERT_TRUE(store.Open(file));
  store.SetInt("a", 1);
  store.SetInt("b", 2);
  ASSERT_TRUE(store.Save());

  store.DeleteAll();
  // A key set after DeleteAll must survive the clearing, so Save has to apply the two in that
  // order. Until then the file keeps its two old rows.
  store.SetInt("c", 3);
  EXPECT_EQ(OnDisk(file).size(), 2u);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(OnDisk(file), (std::map<std::string, int>{{"c", 3}}));
}

TEST_F(KeyValueStoreTest, KeysAreStoredVerbatim) {
  // The keys cover SQL quoting, wildcards, the empty string, text beyond ASCII and a very long
  // key. The one with a NUL inside needs its length of 10 given, or the string would end after
  // "nul".
  const std::vector<std::string> keys = {
      "it's", "say \"hi\"", "x'); DROP TABLE kv; --",       "' OR '1'='1",          "%_*?",
      "",     "ключ 鍵",    std::string("nul\0inside", 10), std::string(5000, 'k'),
  };
  KeyValueStore store(&log);
  ASSERT_TRUE(store.Open(file));
  std::map<std::string, int> expected;
  int n = 0;
  for (const std::string& key : keys) {
    // Counting up gives each key its own value, so two keys that were mixed up or merged would
    // show.
    store.SetInt(key, ++n);
    expected[key] = n;
  }
  ASSERT_TRUE(store.Save());

  const auto reread = OnDisk(file);
  EXPECT_EQ(reread, expected);
  // "nul" alone must not alias the key with a NUL in it.
  EXPECT_EQ(reread.count("nul"), 0u);

  // If this text were run as SQL instead of bound as a key, the table would go; exactly one entry
  // may disappear.
  store.DeleteKey("x'); DROP TABLE kv; --");
  ASSERT_TRUE(store.Save());
  expected.erase("x'); DROP TABLE kv; --");
  EXPECT_EQ(OnDisk(file), expected);
}

// One way of spoiling a store file. The name becomes part of the test name, so it must be made of
// letters, digits or underscores, and make has to leave a non-empty file at the path it is given.
struct DamagedCase {
  const char* name;
  std::function<void(const fs::path&)> make;
};

void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class DamagedFileTest : public KeyValueStoreTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedFileTest, IsMovedAsideAndTheStoreStartsEmpty) {
  GetParam().make(file);
  // The bytes are taken before the store opens, as the moved file is compared with them. They must
  // not be empty, because an empty file counts as a new store and would not take this path.
  const std::string original = ReadBytes(file);
  ASSERT_FALSE(original.empty());

  KeyValueStore store(&log);
  ASSERT_TRUE(store.Open(file));
  EXPECT_TRUE(store.IsOpen());
  EXPECT_TRUE(store.All().empty());

  const auto aside = AsideFiles(file);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadBytes(aside[0]), original) << "the damaged file must be kept as it was";
  const auto warnings = LinesWith(log, LogLevel::Warning, aside[0].string());
  // One warning has to name both the old path and the new one, on a single line, so that a
  // player's log shows where the data went.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find(file.string() + " "), std::string::npos) << warnings[0];
  EXPECT_EQ(warnings[0].find('\n'), std::string::npos);

  // Being open is not enough: the replacement must also accept a save that a new reader can see.
  store.SetInt("levelMax", 2);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(OnDisk(file), (std::map<std::string, int>{{"levelMax", 2}}));
}

void MakeTruncatedStore(const fs::path& file) {
  {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    // This many entries spread the file over many pages, so cutting it in half keeps the header at
    // the front but loses pages it refers to. The block closes the store before the file is cut.
    for (int i = 0; i < 2000; ++i) store.SetInt("key number " + std::to_string(i), i);
    ASSERT_TRUE(store.Save());
  }
  fs::resize_file(file, fs::file_size(file) / 2);
}

// A real store whose header claims a schema format SQLite does not know (found by fuzzing the
// store file): SQLite refuses every read with "unsupported file format".
void MakeUnknownSchemaFormat(const fs::path& file) {
  {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    store.SetInt("levelMax", 7);
    ASSERT_TRUE(store.Save());
  }
  std::string bytes = ReadBytes(file);
  ASSERT_GT(bytes.size(), 48u);
  // The number is stored in four bytes with the highest first, so three zeros and a 5 read as 5,
  // one above the largest value SQLite accepts.
  bytes[44] = bytes[45] = bytes[46] = 0;
  bytes[47] = 5;  // the schema format number: SQLite reads 1 to 4
  WriteBytes(file, bytes);
}

// A real store whose key index no longer matches its table (found by fuzzing the store file):
// every read works, but saving the key fails as "database disk image is malformed".
void MakeIndexOutOfStep(const fs::path& file) {
  {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    store.SetInt("levelMax", 7);
    ASSERT_TRUE(store.Save());
  }
  std::string bytes = ReadBytes(file);
  const std::size_t page = 4096;  // SQLite's default; the index is the third page
  ASSERT_GE(bytes.size(), 3 * page);
  // The table's page holds the same key text and comes earlier, so the search starts at byte 8192,
  // where the third page begins. The check against 3 * page makes sure the hit lies in the index.
  const std::size_t at = bytes.find("levelMax", 2 * page);
  ASSERT_NE(at, std::string::npos);
  ASSERT_LT(at, 3 * page);
  // Offset 7 is the final "x" of the eight letters. Changing one letter keeps the length, so the
  // page still parses and the mismatch shows up on a write.
  bytes[at + 7] = 'y';  // the index now holds "levelMay" for the row of "levelMax"
  WriteBytes(file, bytes);
}

// The cases range from files that are not databases, through sound databases with the wrong
// tables, to real stores with broken bytes. All of them must end the same way.
INSTANTIATE_TEST_SUITE_P(
    KeyValueStore, DamagedFileTest,
    ::testing::Values(
        DamagedCase{"RandomBytes",
                    [](const fs::path& f) {
                      // The fixed seed yields the same bytes on each run, so a failure can be
                      // repeated.
                      std::mt19937 random(12345);
                      std::string bytes(4096, '\0');
                      for (char& c : bytes) c = static_cast<char>(random() & 0xff);
                      WriteBytes(f, bytes);
                    }},
        DamagedCase{"TextFile", [](const fs::path& f) { WriteBytes(f, "levelMax=3\nFirstLoad=1\n"); }},
        DamagedCase{
            "OtherSchema",
            [](const fs::path& f) {
              RawExec(f,
                      "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);");
            }},
        DamagedCase{"KvWithOtherColumns",
                    [](const fs::path& f) {
                      RawExec(f, "CREATE TABLE kv(k TEXT, v TEXT); INSERT INTO kv VALUES('a', 'b');");
                    }},
        DamagedCase{"KvIsAView",
                    [](const fs::path& f) {
                      // The view offers the right column names under the right name, so a check of
                      // names alone would accept it although it is not a table.
                      RawExec(f, "CREATE TABLE t(a); CREATE VIEW kv AS SELECT a AS key, a AS value FROM t;");
                    }},
        DamagedCase{"TruncatedStore", MakeTruncatedStore},
        DamagedCase{"UnknownSchemaFormat", MakeUnknownSchemaFormat},
        DamagedCase{"IndexOutOfStep", MakeIndexOutOfStep}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

TEST_F(KeyValueStoreTest, ZeroByteFileIsANewStore) {
  WriteBytes(file, "");
  KeyValueStore store(&log);
  ASSERT_TRUE(store.Open(file));
  EXPECT_TRUE(store.All().empty());
  EXPECT_TRUE(AsideFiles(file).empty());
  // The empty search text matches any warning, so this demands that there were none.
  EXPECT_TRUE(LinesWith(log, LogLevel::Warning, "").empty());
  store.SetInt("levelMax", 1);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(OnDisk(file), (std::map<std::string, int>{{"levelMax", 1}}));
}

TEST_F(KeyValueStoreTest, TakenAsideNamesGetANumberAndNoLeftoverLogStays) {
  WriteBytes(file, "not a database at all, just some words");
  WriteBytes(fs::path(file.string() + "-wal"), "stale log");
  const std::time_t now = std::time(nullptr);
  std::vector<fs::path> older;
  // The name given to a moved file ends in the current second. Taking the names for now up to now
  // + 4 makes a clash certain even if Open runs up to four seconds later, which forces the
  // numbered name.
  for (std::time_t t = now; t < now + 5; ++t) {
    older.push_back(file.string() + ".damaged-" + std::to_string(t));
    WriteBytes(older.back(), "older");
  }

  KeyValueStore store(&log);
  ASSERT_TRUE(store.Open(file));
  std::optional<fs::path> moved;
  // The folder also holds the five older files, so the newly moved one is picked out by its
  // content.
  for (const fs::path& p : AsideFiles(file)) {
    if (ReadBytes(p) == "not a database at all, just some words") moved = p;
  }
  ASSERT_TRUE(moved.has_value());
  EXPECT_NE(moved->string().rfind("-2"), std::string::npos) << moved->string();
  for (const fs::path& p : older) EXPECT_EQ(ReadBytes(p), "older") << p;
  // A log left next to the old file must not be replayed into the fresh one.
  EXPECT_FALSE(fs::exists(file.string() + "-wal"));
  ASSERT_TRUE(store.IsOpen());
  store.SetInt("levelMax", 1);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(OnDisk(file), (std::map<std::string, int>{{"levelMax", 1}}));
}

TEST_F(KeyValueStoreTest, UnreadableValuesReadAsAbsentAndCanBeDeleted) {
  // SQLite keeps the types of these values even in an INTEGER column: text that is no number, a
  // fraction and a blob stay as they are. The huge one, 1099511627776, is an integer but does not
  // fit an int. Just "good" is usable.
  RawExec(file,
          "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
          "INSERT INTO kv VALUES('text', 'abc'), ('fraction', 1.5), ('huge', 1099511627776),"
          "  ('blob', x'0102'), ('good', 5);");
  KeyValueStore store(&log);
  ASSERT_TRUE(store.Open(file));
  for (const char* key : {"text", "fraction", "huge", "blob"}) {
    EXPECT_FALSE(store.HasKey(key)) << key;
    EXPECT_EQ(store.GetInt(key, -3), -3) << key;
  }
  EXPECT_EQ(store.All(), (std::map<std::string, int>{{"good", 5}}));
  EXPECT_EQ(LinesWith(log, LogLevel::Warning, "ignored 4 entries").size(), 1u);

  // Entries that read as absent can still be deleted or overwritten. Of the four ignored ones,
  // "text" goes and "fraction" becomes 2, so the next open ignores 4 - 2 = 2. Save must leave the
  // untouched ones in the file.
  store.DeleteKey("text");
  store.SetInt("fraction", 2);
  EXPECT_TRUE(store.HasUnsavedChanges());
  ASSERT_TRUE(store.Save());

  // A separate log keeps the warning of the first open out of the second count.
  DebugLog rereadLog;
  KeyValueStore reread(&rereadLog);
  ASSERT_TRUE(reread.Open(file));
  EXPECT_EQ(reread.All(), (std::map<std::string, int>{{"fraction", 2}, {"good", 5}}));
  EXPECT_EQ(LinesWith(rereadLog, LogLevel::Warning, "ignored 2 entries").size(), 1u)
      << "huge and blob remain";
}

TEST_F(KeyValueStoreTest, WithoutAUsableFileTheStoreWorksInMemory) {
  WriteBytes(dir / "blocker", "a file where a folder should be");
  KeyValueStore store(&log);
  // The parent of this path is a regular file, so no folder can exist there and Open has to fail.
  EXPECT_FALSE(store.Open(dir / "blocker" / "store.sqlite3"));
  EXPECT_FALSE(store.IsOpen());
  EXPECT_EQ(LinesWith(log, LogLevel::Error, "memory only").size(), 1u);

  store.SetInt("levelMax", 3);
  EXPECT_EQ(store.GetInt("levelMax"), 3);
  // A failed Save must not clear the pending mark, or callers would believe that the value had
  // been stored.
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(store.HasUnsavedChanges());
  EXPECT_EQ(ReadBytes(dir / "blocker"), "a file where a folder should be");
}

TEST_F(KeyValueStoreTest, AFolderInThePlaceOfTheFileIsLeftAlone) {
  // The inner folder shows that nothing was removed or moved: a folder at the store's path is not
  // treated as a damaged file.
  fs::create_directories(file / "inside");
  KeyValueStore store(&log);
  EXPECT_FALSE(store.Open(file));
  EXPECT_TRUE(fs::is_directory(file / "inside"));
  EXPECT_TRUE(AsideFiles(file).empty());
}

TEST_F(KeyValueStoreTest, AFailedSaveKeepsTheOldValuesAndCanBeRetried) {
  KeyValueStore store(&log);
  ASSERT_TRUE(store.Open(file));
  store.SetInt("levelMax", 1);
  ASSERT_TRUE(store.Save());
  store.SetInt("levelMax", 2);

  // Another program holding the file's write lock makes the save fail, not hang or lie.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // An exclusive transaction on a second connection blocks the save until it is rolled back. It
  // has to end before OnDisk below, which needs to read the file.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(store.HasUnsavedChanges());
  EXPECT_EQ(LinesWith(log, LogLevel::Error, "saving").size(), 1u);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  EXPECT_EQ(OnDisk(file), (std::map<std::string, int>{{"levelMax", 1}}));
  // The value is not set again: the change left pending by the failed save is what gets written
  // now.
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(OnDisk(file), (std::map<std::string, int>{{"levelMax", 2}}));
}

// Sets or clears environment variables for one test and puts the old values back afterwards.
class EnvGuard {
 public:
  // Set records nothing by itself, so any variable a test changes must be listed here, or its old
  // value is lost.
  explicit EnvGuard(std::vector<std::string> names) : names_(std::move(names)) {
    for (const std::string& name : names_) {
      const char* value = std::getenv(name.c_str());
      // Unset and empty are kept apart, with no value standing for unset, so that the destructor
      // restores exactly what was there.
      saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  ~EnvGuard() {
    for (std::size_t i = 0; i < names_.size(); ++i) Set(names_[i], saved_[i]);
  }
  static void Set(const std::string& name, const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }

 private:
  std::vector<std::string> names_;
  std::vector<std::optional<std::string>> saved_;
};

TEST(DataPathsTest, FollowsXdgThenHomeThenTemp) {
  EnvGuard guard({"XDG_DATA_HOME", "HOME", "TMPDIR"});
  // The temp lookup only accepts a folder that exists.
  const fs::path temp = fs::temp_directory_path() / ("flipline-paths-" + std::to_string(::getpid()));
  fs::create_directories(temp);
  EnvGuard::Set("TMPDIR", temp.string());
  EnvGuard::Set("HOME", "/home/rider");

  EnvGuard::Set("XDG_DATA_HOME", "/data/xdg");
  EXPECT_EQ(DefaultPlayerDir(), fs::path("/data/xdg/flipline"));

  // A relative or empty XDG_DATA_HOME counts as not set, so the lookup moves on to HOME.
  for (const char* ignored : {"relative/dir", ""}) {
    EnvGuard::Set("XDG_DATA_HOME", ignored);
    EXPECT_EQ(DefaultPlayerDir(), fs::path("/home/rider/.local/share/flipline")) << '"' << ignored << '"';
  }

  EnvGuard::Set("XDG_DATA_HOME", std::nullopt);
  EXPECT_EQ(DefaultPlayerDir(), fs::path("/home/rider/.local/share/flipline"));

  // With both variables gone, the temp folder is the last choice. The test fixes just the parent
  // and the start of the name, leaving the rest of the name open.
  EnvGuard::Set("HOME", std::nullopt);
  const fs::path fallback = DefaultPlayerDir();
  EXPECT_EQ(fallback.parent_path(), temp);
  EXPECT_EQ(fallback.filename().string().rfind("flipline", 0), 0u) << fallback;
  fs::remove_all(temp);
}

TEST(DataPathsTest, StoreFileLivesInTheDataFolder) {
  EXPECT_EQ(StoreFile("/data/flipline"), fs::path("/data/flipline/store.sqlite3"));
}

}  // namespace
}  // namespace fl
