// The store against other writers of its file: a second store object (or a second copy of the
// game) on the same file, and another program holding SQLite's lock while the game plays.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>

#include "platform/core/DebugLog.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreTestFiles.h"

namespace fl {
namespace {

namespace fs = std::filesystem;
using Mode = KeyValueStore::SaveMode;

std::map<std::string, int> OnDisk(const fs::path& file) {
  KeyValueStore reader;
  EXPECT_TRUE(reader.Open(file));
  return reader.All();
}

// SQLite's count of write transactions, from the file's header: tells how many writes happened.
std::uint32_t ChangeCounter(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char b[28] = {};
  in.read(reinterpret_cast<char*>(b), sizeof b);
  return (std::uint32_t{b[24]} << 24) | (std::uint32_t{b[25]} << 16) | (std::uint32_t{b[26]} << 8) | b[27];
}

std::size_t Count(const DebugLog& log, LogLevel level, const std::string& part) {
  std::size_t n = 0;
  for (const LogLine& line : log.Lines())
    n += line.level == level && line.text.find(part) != std::string::npos;
  return n;
}

// Another program with the file's lock: nobody else may read or write until it lets go.
class OtherProgramLock {
 public:
  explicit OtherProgramLock(const fs::path& file) {
    EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  ~OtherProgramLock() { Release(); }
  void Release() {
    if (!db_) return;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
};

void AddRules(KeyValueStore& store) {
  store.SetMergeRule("levelMax", KeyValueStore::Merge::Up);
  store.SetMergeRule("bestTime", KeyValueStore::Merge::Down);
}

const char* ModeName(Mode mode) {
  switch (mode) {
    case Mode::Immediate:
      return "Immediate";
    case Mode::Worker:
      return "Worker";
    case Mode::Sliced:
      return "Sliced";
  }
  return "?";
}

}  // namespace

// Cases print as their mode's name, not as raw bytes.
void PrintTo(KeyValueStore::SaveMode mode, std::ostream* os) { *os << ModeName(mode); }

namespace {

class StoreModeTest : public ::testing::TestWithParam<Mode> {
 protected:
  void SetUp() override {
    dir = fltest::FreshTestFolder("flipline-kvm");
    file = dir / "store.sqlite3";
  }
  void TearDown() override { fs::remove_all(dir.parent_path()); }

  void Prepare(KeyValueStore& store) {
    store.SetSaveMode(GetParam());
    AddRules(store);
  }
  // Save and, in the background modes, wait for the write: the test's own sequencing.
  bool SaveNow(KeyValueStore& store) { return store.Flush(std::chrono::seconds(5)); }

  fs::path dir;
  fs::path file;
  DebugLog log;
};

TEST_P(StoreModeTest, TwoStoresOnOneFileNeverRollProgressBack) {
  KeyValueStore first(&log);
  Prepare(first);
  ASSERT_TRUE(first.Open(file));
  first.SetInt("levelMax", 1);
  first.SetInt("bestTime", 50);
  first.SetInt("volume", 3);
  ASSERT_TRUE(SaveNow(first));

  // A second game opens levels up to 6 and rides a better time, while the first still shows 1.
  KeyValueStore second(&log);
  Prepare(second);
  ASSERT_TRUE(second.Open(file));
  second.SetInt("levelMax", 6);
  second.SetInt("bestTime", 40);
  second.SetInt("volume", 7);
  ASSERT_TRUE(SaveNow(second));

  // The first finishes level 1 last: its stale view says level 2 is the new highest.
  if (first.GetInt("levelMax") < 2) first.SetInt("levelMax", 2);
  first.SetInt("bestTime", 45);
  first.SetInt("volume", 5);
  ASSERT_TRUE(SaveNow(first));

  EXPECT_EQ(OnDisk(file), (std::map<std::string, int>{{"bestTime", 40}, {"levelMax", 6}, {"volume", 5}}))
      << "keys with a direction keep the further value, the others the last save";
  first.Pump();
  EXPECT_EQ(first.GetInt("levelMax"), 6) << "the store shows what the file kept";
  EXPECT_EQ(first.GetInt("bestTime"), 40);
  EXPECT_FALSE(first.HasUnsavedChanges());

  // Going further still is written as usual, and so is a deliberate reset.
  first.SetInt("levelMax", 7);
  ASSERT_TRUE(SaveNow(first));
  EXPECT_EQ(OnDisk(file).at("levelMax"), 7);
  first.DeleteKey("levelMax");
  ASSERT_TRUE(SaveNow(first));
  EXPECT_EQ(OnDisk(file).count("levelMax"), 0u);
}

TEST_P(StoreModeTest, AFileLockedAtTheStartIsOpenedOnceFree) {
  {
    KeyValueStore earlier;
    ASSERT_TRUE(earlier.Open(file));
    earlier.SetInt("levelMax", 6);
    earlier.SetInt("showAd", 2);
    ASSERT_TRUE(earlier.Save());
  }
  OtherProgramLock other(file);
  KeyValueStore store(&log);
  Prepare(store);
  EXPECT_FALSE(store.Open(file));
  EXPECT_EQ(Count(log, LogLevel::Warning, "in use by another program"), 1u);
  // The game finds no progress and starts at level 1, as it does on a new folder.
  EXPECT_FALSE(store.HasKey("levelMax"));
  store.SetInt("levelMax", 1);
  store.SetInt("FirstLoad", 1);
  store.Save();
  store.Pump();
  other.Release();

  ASSERT_TRUE(SaveNow(store));
  EXPECT_TRUE(store.IsOpen());
  EXPECT_EQ(store.GetInt("levelMax"), 6) << "the file's progress joins the game's";
  EXPECT_EQ(store.GetInt("showAd"), 2);
  EXPECT_EQ(OnDisk(file), (std::map<std::string, int>{{"FirstLoad", 1}, {"levelMax", 6}, {"showAd", 2}}));
}

INSTANTIATE_TEST_SUITE_P(KeyValueStore, StoreModeTest,
                         ::testing::Values(Mode::Immediate, Mode::Worker, Mode::Sliced),
                         [](const ::testing::TestParamInfo<Mode>& info) { return ModeName(info.param); });

class StoreLockTest : public StoreModeTest {};

// The finish line saves once for every bike part that crosses it, frame after frame while its
// contacts last. With the file locked by another program none of that may wait on SQLite.
TEST_P(StoreLockTest, AFinishWhileTheFileIsLockedNeverWaitsAndIsSavedOnceFree) {
  KeyValueStore store(&log);
  Prepare(store);
  ASSERT_TRUE(store.Open(file));
  store.SetInt("levelMax", 1);
  ASSERT_TRUE(SaveNow(store));
  const std::uint32_t writesBefore = ChangeCounter(file);

  OtherProgramLock other(file);
  const long callsBefore = KeyValueStore::SqliteCallsOnThisThread();
  for (int frame = 0; frame < 120; ++frame) {
    if (frame >= 30 && frame < 34) {  // the bike's parts cross the line over a few frames
      if (store.GetInt("levelMax") < 2) store.SetInt("levelMax", 2);
      for (int part = 0; part < 3; ++part) EXPECT_TRUE(store.Save());
    }
    store.Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the writer meets the lock meanwhile
  }
  if (GetParam() == Mode::Worker) {
    EXPECT_EQ(KeyValueStore::SqliteCallsOnThisThread(), callsBefore) << "the game's thread went into SQLite";
  }
  EXPECT_EQ(store.GetInt("levelMax"), 2);
  EXPECT_TRUE(store.HasUnsavedChanges()) << "nothing can be on disk yet";
  EXPECT_EQ(Count(log, LogLevel::Warning, "another program holds the file"), 1u)
      << "said once, not per attempt";
  EXPECT_EQ(Count(log, LogLevel::Error, ""), 0u);

  other.Release();
  ASSERT_TRUE(SaveNow(store));
  if (GetParam() == Mode::Worker) {
    EXPECT_EQ(KeyValueStore::SqliteCallsOnThisThread(), callsBefore);
  }
  EXPECT_FALSE(store.HasUnsavedChanges());
  EXPECT_EQ(OnDisk(file), (std::map<std::string, int>{{"levelMax", 2}}));
  EXPECT_EQ(ChangeCounter(file), writesBefore + 1) << "the finish's twelve saves make one write";
}

INSTANTIATE_TEST_SUITE_P(KeyValueStore, StoreLockTest, ::testing::Values(Mode::Worker, Mode::Sliced),
                         [](const ::testing::TestParamInfo<Mode>& info) { return ModeName(info.param); });

}  // namespace
}  // namespace fl
