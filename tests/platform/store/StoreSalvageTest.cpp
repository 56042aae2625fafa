// A damaged store file is moved aside, but the progress that can still be read from it is not
// thrown away: the values that pass their key's check are carried into the fresh file.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/DebugLog.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreTestFiles.h"

namespace fl {
namespace {

namespace fs = std::filesystem;

using fltest::ReadBytes;
using fltest::WriteBytes;

// The game's own rules, as its setup registers them.
void AddGameRules(KeyValueStore& store) {
  store.SetMergeRule("levelMax", KeyValueStore::Merge::Up);
  store.SetValueCheck("levelMax", [](int v) { return v >= 1 && v <= 21; });
  store.SetValueCheck("showAd", [](int v) { return v >= 0 && v <= 2; });
  store.SetValueCheck("FirstLoad", [](int) { return true; });
  store.SetValueCheckForPrefix("ZPX_ADSlot_", [](int v) { return v >= 0; });
}

// What a plain query of one key reads from a file, without the store: nullopt when it fails.
// Through the key index, or (notIndexed) from the table's own rows, which is what the key holds
// when the two disagree: a damaged index can lead the query to another key's row.
std::optional<long long> PlainRead(const fs::path& file, const std::string& key, bool notIndexed) {
  sqlite3* db = nullptr;
  std::optional<long long> out;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    const char* sql = notIndexed ? "SELECT value FROM kv NOT INDEXED WHERE key = ?1"
                                 : "SELECT value FROM kv WHERE key = ?1";
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_type(stmt, 0) == SQLITE_INTEGER)
        out = sqlite3_column_int64(stmt, 0);
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return out;
}

using fltest::AsideFiles;

class StoreSalvageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("flipline-salvage-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
  }
  void TearDown() override { fs::remove_all(root); }

  // A small store as the game leaves it after a few levels.
  std::string MakeStore() {
    const fs::path file = root / "original.sqlite3";
    {
      KeyValueStore store;
      EXPECT_TRUE(store.Open(file));
      store.SetInt("levelMax", 6);
      store.SetInt("FirstLoad", 1);
      store.SetInt("showAd", 2);
      for (int n = 1; n <= 5; ++n) store.SetInt("ZPX_ADSlot_" + std::to_string(n), n * 3);
      store.SetInt("unchecked", 9);
      EXPECT_TRUE(store.Save());
    }
    return ReadBytes(file);
  }

  fs::path root;
};

TEST_F(StoreSalvageTest, ADamagedFileKeepsWhatPassesItsChecksAndSaysWhatWasLost) {
  const std::string original = MakeStore();
  const fs::path dir = root / "one";
  fs::create_directories(dir);
  const fs::path file = dir / "store.sqlite3";
  // The same damage as the fuzzed index case: the key index no longer matches the table.
  std::string bytes = original;
  const std::size_t at = bytes.find("showAd", 2 * 4096);
  ASSERT_NE(at, std::string::npos);
  bytes[at] = 'X';
  WriteBytes(file, bytes);

  DebugLog log;
  KeyValueStore store(&log);
  AddGameRules(store);
  ASSERT_TRUE(store.Open(file));
  ASSERT_EQ(AsideFiles(file).size(), 1u);
  EXPECT_EQ(store.GetInt("levelMax"), 6);
  EXPECT_EQ(store.GetInt("showAd"), 2);
  EXPECT_EQ(store.GetInt("ZPX_ADSlot_4"), 12);
  EXPECT_FALSE(store.HasKey("unchecked")) << "a key without a check is not trusted";
  EXPECT_FALSE(store.HasUnsavedChanges()) << "the kept values are already in the fresh file";

  KeyValueStore reread;
  ASSERT_TRUE(reread.Open(file));
  EXPECT_EQ(reread.GetInt("levelMax"), 6);
  EXPECT_EQ(reread.All().size(), 8u);

  std::vector<std::string> warnings, report;
  for (const LogLine& line : log.Lines()) {
    if (line.level == LogLevel::Warning) warnings.push_back(line.text);
    if (line.level == LogLevel::Info && line.text.find("integrity report") != std::string::npos)
      report.push_back(line.text);
  }
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("with the 8 values read from it"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[1].find("kept FirstLoad=1, ZPX_ADSlot_1=3"), std::string::npos) << warnings[1];
  EXPECT_NE(warnings[1].find("levelMax=6"), std::string::npos) << warnings[1];
  EXPECT_NE(warnings[1].find("lost unchecked (no check for this key)"), std::string::npos) << warnings[1];
  EXPECT_GE(report.size(), 2u) << "every line of SQLite's report, not just the first";
}

TEST_F(StoreSalvageTest, ValuesThatFailTheirCheckStayBehind) {
  const fs::path file = root / "checks.sqlite3";
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                           "INSERT INTO kv VALUES('levelMax', 99), ('showAd', 1), ('ZPX_ADSlot_1', -4),"
                           "  ('FirstLoad', 'yes');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  // Damage the key index so the file is moved aside.
  std::string bytes = ReadBytes(file);
  const std::size_t at = bytes.find("showAd", 2 * 4096);
  ASSERT_NE(at, std::string::npos);
  bytes[at] = 'X';
  WriteBytes(file, bytes);

  DebugLog log;
  KeyValueStore store(&log);
  AddGameRules(store);
  ASSERT_TRUE(store.Open(file));
  EXPECT_EQ(store.All(), (std::map<std::string, int>{{"showAd", 1}}));
  bool said = false;
  for (const LogLine& line : log.Lines()) {
    if (line.text.find("lost ") == std::string::npos) continue;
    said = line.text.find("levelMax (99 fails its check)") != std::string::npos &&
           line.text.find("ZPX_ADSlot_1 (-4 fails its check)") != std::string::npos &&
           line.text.find("FirstLoad (not a whole number)") != std::string::npos;
  }
  EXPECT_TRUE(said);
}

// Single bit flips all over a small store file. Every file the store moves aside whose levelMax a
// plain query can still read must come back with that levelMax, in memory and on disk.
TEST_F(StoreSalvageTest, BitFlipTableKeepsEveryReadableLevelMax) {
  const std::string original = MakeStore();
  std::vector<std::size_t> used;  // bytes that carry something: flipping free space does little
  for (std::size_t i = 0; i < original.size(); ++i) {
    if (original[i] != 0) used.push_back(i);
  }
  ASSERT_GT(used.size(), 200u);

  std::mt19937 random(20240611);
  int flips = 0, movedAside = 0, readable = 0, keptWithoutPlainRead = 0, indexMisleads = 0;
  for (int attempt = 0; attempt < 4000 && movedAside < 150; ++attempt) {
    const std::size_t at = used[random() % used.size()];
    const int bit = static_cast<int>(random() % 8);
    std::string bytes = original;
    bytes[at] = static_cast<char>(bytes[at] ^ (1 << bit));
    ++flips;
    const fs::path dir = root / ("flip" + std::to_string(attempt));
    fs::create_directories(dir);
    const fs::path file = dir / "store.sqlite3";
    WriteBytes(file, bytes);

    DebugLog log;
    log.SetPrintLevel(LogLevel::Off);
    KeyValueStore store(&log);
    AddGameRules(store);
    ASSERT_TRUE(store.Open(file)) << "byte " << at << " bit " << bit;
    const auto aside = AsideFiles(file);
    if (aside.empty()) {
      fs::remove_all(dir);
      continue;
    }
    ++movedAside;
    const std::optional<long long> fromRows = PlainRead(aside[0], "levelMax", true);
    const std::optional<long long> plain = fromRows ? fromRows : PlainRead(aside[0], "levelMax", false);
    if (fromRows && PlainRead(aside[0], "levelMax", false) != fromRows) ++indexMisleads;
    SCOPED_TRACE("byte " + std::to_string(at) + " bit " + std::to_string(bit));
    if (plain && *plain >= 1 && *plain <= 21) {
      ++readable;
      EXPECT_EQ(store.GetInt("levelMax", -1), *plain);
      KeyValueStore reread;
      ASSERT_TRUE(reread.Open(file));
      EXPECT_EQ(reread.GetInt("levelMax", -1), *plain) << "the kept value is on disk";
    } else if (store.HasKey("levelMax")) {
      ++keptWithoutPlainRead;
      EXPECT_GE(store.GetInt("levelMax"), 1);
      EXPECT_LE(store.GetInt("levelMax"), 21);
    }
    EXPECT_FALSE(store.HasKey("unchecked"));
    fs::remove_all(dir);
  }
  std::printf(
      "salvage: %d flips, %d moved aside, %d with a readable levelMax (all kept), %d more kept "
      "that a plain query could not read, %d where the index query read another row\n",
      flips, movedAside, readable, keptWithoutPlainRead, indexMisleads);
  EXPECT_GE(movedAside, 100) << "the table must reach a hundred damaged files";
  EXPECT_GT(readable, 0);
}

}  // namespace
}  // namespace fl
