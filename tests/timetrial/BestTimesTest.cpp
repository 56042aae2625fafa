// The best times and medals in the store: what a finish keeps, how the keys merge with what
// another copy of the game wrote to the file, and what becomes of values no finish could write.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <filesystem>
#include <string>

#include "flow/StoredKeys.h"
#include "platform/core/DebugLog.h"
#include "platform/store/KeyValueStore.h"
#include "support/EngineTestRuntime.h"
#include "timetrial/BestTimes.h"

namespace {

// Checks BestTimes both on a store that is never opened and on stores sharing one SQLite file. The
// plain tests record finishes, then read them back through BestTimes and through the raw keys. The
// fixture tests add the merge rules before opening, let several stores write to the same file and
// read the outcome with a fresh store, so only what reached the disk counts. Bad values are
// planted first, through SetInt or raw SQL, and must read as no best at all until a finish
// replaces them.
int Warnings(const fl::DebugLog& log) {
  int n = 0;
  for (const fl::LogLine& line : log.Lines())
    if (line.level == fl::LogLevel::Warning && line.text.find("best times") != std::string::npos) ++n;
  return n;
}

class BestTimesFile : public ::testing::Test {
 protected:
  BestTimesFile() : dir_(fltest::MakeTempDir("besttimes")), file_(dir_ / "prefs.db") {}
  ~BestTimesFile() override {
    // The overload with an error code does not throw on a failed removal; an exception leaving a
    // destructor would end the whole test program.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // A store as the game opens it: the keys' rules first.
  void OpenWithRules(fl::KeyValueStore& store) {
    BestTimes::AddStoreRules(store);
    ASSERT_TRUE(store.Open(file_));
  }
  // Writes a row as it is, past the store, as a damaged or foreign file would hold it.
  void WriteRaw(const std::string& key, const std::string& sqlValue) {
    {
      // The store's own save creates the file and the kv table that the INSERT below needs. The
      // inner block ends this store's life before the raw connection opens.
      fl::KeyValueStore create;
      ASSERT_TRUE(create.Open(file_));
      create.SetInt("levelMax", 1);
      ASSERT_TRUE(create.Save());
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    // The value goes in unquoted, so the caller picks its SQL type: 0 is a number, while 'fast'
    // with its own quotes is text.
    const std::string sql = "INSERT OR REPLACE INTO kv(key, value) VALUES('" + key + "', " + sqlValue + ")";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  // Reads through a new store without the merge rules, so nothing held in another store's memory
  // can hide what the file says. INT_MIN stands for a missing key and equals no value the tests
  // expect.
  int OnDisk(const std::string& key) {
    fl::KeyValueStore reader;
    // EXPECT, because ASSERT returns without a value and would not compile in a function that
    // returns int.
    EXPECT_TRUE(reader.Open(file_));
    return reader.GetInt(key, INT_MIN);
  }

  // Must stay declared before file_, which is built from it: members are initialised in the order
  // of declaration.
  std::filesystem::path dir_;
  std::filesystem::path file_;
};

TEST(BestTimesTest, AFinishKeepsTheFasterTimeAndTheBetterMedal) {
  fl::KeyValueStore store;
  BestTimes bests(store);
  EXPECT_FALSE(bests.Best(4));
  EXPECT_EQ(bests.BestMedal(4), Medal::None);

  RideResult first = bests.Record(4, 52340, Medal::Bronze);
  EXPECT_TRUE(first.newBest);
  EXPECT_FALSE(first.previousBestMs);
  EXPECT_EQ(bests.Best(4), 52340);
  EXPECT_EQ(bests.BestMedal(4), Medal::Bronze);

  RideResult slower = bests.Record(4, 60000, Medal::None);
  EXPECT_FALSE(slower.newBest);
  // The result carries the best from before this ride even when the ride did not beat it.
  EXPECT_EQ(slower.previousBestMs, 52340);
  EXPECT_EQ(bests.Best(4), 52340) << "a slower finish leaves the best alone";
  EXPECT_EQ(bests.BestMedal(4), Medal::Bronze) << "and the medal";

  RideResult faster = bests.Record(4, 41000, Medal::Gold);
  EXPECT_TRUE(faster.newBest);
  EXPECT_EQ(faster.previousBestMs, 52340);
  EXPECT_EQ(bests.Best(4), 41000);
  EXPECT_EQ(bests.BestMedal(4), Medal::Gold);

  RideResult tie = bests.Record(4, 41000, Medal::Gold);
  EXPECT_FALSE(tie.newBest) << "equalling the best does not beat it";

  EXPECT_FALSE(bests.Best(5)) << "each level has its own keys";
  EXPECT_EQ(store.GetInt("bestTime_4"), 41000);
  // Medals are stored as numbers that grow with their worth: bronze 1, silver 2, gold 3. The merge
  // of two copies relies on that order.
  EXPECT_EQ(store.GetInt("bestMedal_4"), 3);
  EXPECT_EQ(keys::BestTime(12), "bestTime_12");
  EXPECT_EQ(keys::BestMedal(12), "bestMedal_12");
}

TEST(BestTimesTest, NothingIsKeptForAnUnknownLevelOrAnAbsurdTime) {
  struct Case {
    int level;
    long long ms;
  };
  // The limit itself is refused, so a time is kept only above 0 and below kMaxMs.
  for (const Case& c :
       {Case{0, 30000}, Case{-1, 30000}, Case{2, 0}, Case{2, -20}, Case{2, BestTimes::kMaxMs}}) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level << ", " << c.ms << " ms");
    fl::KeyValueStore store;
    const RideResult r = BestTimes(store).Record(c.level, c.ms, Medal::Gold);
    EXPECT_FALSE(r.newBest);
    // The gold medal must stay out as well: a refused finish writes neither key.
    EXPECT_TRUE(store.All().empty());
  }
}

TEST(BestTimesTest, AnAbsurdStoredValueIsIgnoredWithAWarningAndTheNextFinishReplacesIt) {
  struct Case {
    const char* key;
    int value;
  };
  const Case cases[] = {{"bestTime_3", 0},       {"bestTime_3", -5},      {"bestTime_3", 3600000},
                        {"bestTime_3", INT_MAX}, {"bestTime_3", INT_MIN}, {"bestMedal_3", 4},
                        {"bestMedal_3", -1},     {"bestMedal_3", INT_MAX}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.key << " = " << c.value);
    fl::DebugLog log;
    // Silences the printing only; the lines are still collected, and Warnings counts them below.
    log.SetPrintLevel(fl::LogLevel::Off);
    fl::KeyValueStore store;
    store.SetInt(c.key, c.value);
    BestTimes bests(store, &log);
    EXPECT_FALSE(bests.Best(3));
    EXPECT_EQ(bests.BestMedal(3), Medal::None);
    // One bad key gives one warning over both reads; the other key is merely absent, which is not
    // worth a warning.
    EXPECT_EQ(Warnings(log), 1);
    const RideResult r = bests.Record(3, 70000, Medal::Silver);
    EXPECT_TRUE(r.newBest);
    // The bad value must not pass for an earlier best: -5 would otherwise beat 70000 and be shown
    // as the time to beat.
    EXPECT_FALSE(r.previousBestMs);
    EXPECT_EQ(store.GetInt("bestTime_3"), 70000);
    EXPECT_EQ(store.GetInt("bestMedal_3"), 2);
  }
}

TEST_F(BestTimesFile, AStaleCopyOfTheGameNeverRaisesTheFileBestOrLowersItsMedal) {
  // Both stores open before either records, so each starts from a file without a best for level 6.
  fl::KeyValueStore early, late;
  OpenWithRules(early);
  OpenWithRules(late);
  BestTimes(late).Record(6, 48000, Medal::Gold);
  // The first copy read the file before that finish and does worse.
  BestTimes(early).Record(6, 65000, Medal::Bronze);
  // Nothing here calls Save, so Record itself writes to the file. The merge keeps the smaller
  // time, 48000 against 65000, and the larger medal, 3 against 1.
  EXPECT_EQ(OnDisk("bestTime_6"), 48000);
  EXPECT_EQ(OnDisk("bestMedal_6"), 3);
  EXPECT_EQ(early.GetInt("bestTime_6"), 48000) << "the copy sees what the file kept";
  // A better time from the stale copy does go in, its medal below the file's does not.
  BestTimes(early).Record(6, 47000, Medal::Silver);
  EXPECT_EQ(OnDisk("bestTime_6"), 47000);
  EXPECT_EQ(OnDisk("bestMedal_6"), 3);
}

TEST_F(BestTimesFile, ADamagedValueOnDiskIsReplacedNotMergedWith) {
  struct Case {
    const char* key;
    const char* raw;
    long long ms;
    Medal medal;
    int expected;
  };
  const Case cases[] = {
      {"bestTime_2", "0", 50000, Medal::Gold, 50000},       // would win any "smaller" merge
      {"bestTime_2", "-400", 50000, Medal::Gold, 50000},    //
      {"bestTime_2", "'fast'", 50000, Medal::Gold, 50000},  // not a number at all
      {"bestTime_2", "1.5", 50000, Medal::Gold, 50000},     // not a whole number
      {"bestMedal_2", "9", 50000, Medal::Bronze, 1},        // would win any "larger" merge
      {"bestMedal_2", "'gold'", 50000, Medal::Bronze, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.key << " = " << c.raw);
    // Each case needs a fresh file: the 50000 left by an earlier case would give the medal cases a
    // valid best, and Best(2) would not be empty.
    std::filesystem::remove(file_);
    WriteRaw(c.key, c.raw);
    fl::KeyValueStore store;
    OpenWithRules(store);
    fl::DebugLog log;
    log.SetPrintLevel(fl::LogLevel::Off);
    BestTimes bests(store, &log);
    EXPECT_FALSE(bests.Best(2));
    EXPECT_EQ(bests.BestMedal(2), Medal::None);
    bests.Record(2, c.ms, c.medal);
    EXPECT_EQ(OnDisk(c.key), c.expected);
    EXPECT_EQ(store.GetInt(c.key), c.expected);
  }
}

}  // namespace
