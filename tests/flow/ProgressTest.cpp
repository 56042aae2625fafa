// The player's progress: the open-level rule, the ways levelMax is raised and first stored, the
// level in play as the menu tells it, and the stored key names that players' devices hold.

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>

#include "flow/MenuManager.h"
#include "flow/Progress.h"
#include "flow/StoredKeys.h"
#include "platform/store/KeyValueStore.h"
#include "support/TestRuntime.h"

namespace {

// Runs Progress over stores filled with chosen levelMax values and reads the result back from the
// store, not only from Progress. The open rule and OpenUpTo need just a store in memory, while the
// two first-level rules get real files, because they differ in whether the value reaches the disk.
// The level in play takes no store at all: it follows a menu object as that is built and
// destroyed. INT_MIN can stand for a missing key because no case stores it.
constexpr int kNone = INT_MIN;  // levelMax never stored

struct OpenCase {
  int levelMax;
  int level;
  bool open;
};

TEST(ProgressTest, LevelIsOpenWhenLevelMaxReachesIt) {
  // A level is open when it is not above levelMax, and a missing key counts as 0: level 1 is
  // closed, 0 and -3 are open. A stored -2 is not lifted to 0, so level 0 stays closed. The
  // INT_MAX and INT_MIN rows catch a rule written as a subtraction, since 3 - INT_MIN overflows.
  const OpenCase cases[] = {
      {kNone, 1, false}, {kNone, 0, true}, {kNone, -3, true},        {1, 1, true},       {1, 2, false},
      {5, 5, true},      {5, 6, false},    {21, 20, true},           {0, 0, true},       {0, 1, false},
      {-2, 0, false},    {-2, -2, true},   {INT_MAX, INT_MAX, true}, {3, INT_MIN, true},
  };
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "levelMax " << c.levelMax << ", level " << c.level);
    fl::KeyValueStore store;
    if (c.levelMax != kNone) store.SetInt("levelMax", c.levelMax);
    const Progress progress(store);
    EXPECT_EQ(progress.LevelMax(), c.levelMax == kNone ? 0 : c.levelMax);
    EXPECT_EQ(progress.IsOpen(c.level), c.open);
    EXPECT_EQ(store.HasKey("levelMax"), c.levelMax != kNone) << "reading stores nothing";
  }
}

TEST(ProgressTest, OpeningUpToALevelNeverClosesOne) {
  fl::KeyValueStore store;
  Progress progress(store);
  progress.OpenUpTo(3);
  // The fallback of -1 is no level used here, so a key that was never written cannot pass for a
  // stored one.
  EXPECT_EQ(store.GetInt("levelMax", -1), 3);
  progress.OpenUpTo(2);
  EXPECT_EQ(store.GetInt("levelMax", -1), 3) << "an earlier level finished again";
  progress.OpenUpTo(3);
  EXPECT_EQ(store.GetInt("levelMax", -1), 3);
  progress.OpenUpTo(7);
  EXPECT_EQ(store.GetInt("levelMax", -1), 7);
  EXPECT_TRUE(store.HasUnsavedChanges()) << "the caller saves";

  fl::KeyValueStore empty;
  Progress(empty).OpenUpTo(0);
  EXPECT_FALSE(empty.HasKey("levelMax")) << "level 0 is open with nothing stored";
}

// A starting levelMax and what each rule makes of it. Among the cases the rules part only at a
// stored 0, which the first keeps and the second turns into 1; -4 is left alone by both.
struct FirstCase {
  int stored;
  int afterFirstStart;   // the menu's start: only a missing key is filled, and saved
  int afterOlderSelect;  // the older level select: 0 or missing becomes 1, not saved
};

// What a fresh reader of the file sees: only saved values.
int OnDisk(const std::filesystem::path& file) {
  fl::KeyValueStore reader;
  EXPECT_TRUE(reader.Open(file));
  return reader.GetInt("levelMax", kNone);
}

TEST(ProgressTest, FirstLevelOpensOnAFreshDevice) {
  const std::filesystem::path dir = fltest::MakeTempDir("progress");
  const FirstCase cases[] = {{kNone, 1, 1}, {0, 0, 1}, {-4, -4, -4}, {1, 1, 1}, {9, 9, 9}};
  int n = 0;
  for (const FirstCase& c : cases) {
    SCOPED_TRACE(c.stored);
    {
      const auto file = dir / ("first" + std::to_string(n) + ".db");
      fl::KeyValueStore store;
      ASSERT_TRUE(store.Open(file));
      if (c.stored != kNone) store.SetInt("levelMax", c.stored);
      // Puts the starting value on the disk first, so that OnDisk afterwards tells a value the
      // rule saved from one it merely set.
      ASSERT_TRUE(store.Save());
      Progress(store).OpenFirstLevelOnFirstStart();
      EXPECT_EQ(store.GetInt("levelMax", kNone), c.afterFirstStart);
      EXPECT_EQ(OnDisk(file), c.afterFirstStart) << "what the first start stores is saved at once";
    }
    {
      const auto file = dir / ("older" + std::to_string(n) + ".db");
      fl::KeyValueStore store;
      ASSERT_TRUE(store.Open(file));
      if (c.stored != kNone) store.SetInt("levelMax", c.stored);
      ASSERT_TRUE(store.Save());
      Progress(store).OpenFirstLevelIfNoneOpen();
      EXPECT_EQ(store.GetInt("levelMax", kNone), c.afterOlderSelect);
      // OnDisk gives kNone for a missing key, so this also holds for the case that stored nothing.
      EXPECT_EQ(OnDisk(file), c.stored) << "stored, never saved";
    }
    ++n;
  }
  std::filesystem::remove_all(dir);
}

TEST(ProgressTest, LevelInPlayComesFromTheMenu) {
  fltest::TestRuntime t;
  EXPECT_EQ(Progress::LevelInPlay(), std::nullopt) << "no menu";
  fl::SceneObject* gui =
      t.Build({{"name", "GUI"}, {"components", {{{"type", "MenuManager"}, {"_LevelNumber", 7}}}}});
  t.Frames(1);
  EXPECT_EQ(Progress::LevelInPlay(), 7);
  t->Destroy(gui);
  t.Frames(1);
  EXPECT_EQ(Progress::LevelInPlay(), std::nullopt) << "the menu is gone";
}

// The names are spelled out because a changed constant would still compile, yet values already
// stored under the old name would no longer be found. Letter case counts too.
TEST(ProgressTest, StoredKeyNamesNeverChange) {
  EXPECT_STREQ(keys::kLevelMax, "levelMax");
  EXPECT_STREQ(keys::kFirstLoad, "FirstLoad");
  EXPECT_STREQ(keys::kPlayFirstTime, "PlayFirstTime");
  EXPECT_STREQ(keys::kLevelPage, "LevelPage");
  EXPECT_STREQ(keys::kShowAd, "showAd");
  EXPECT_EQ(keys::AdSlot(0), "ZPX_ADSlot_0");
  EXPECT_EQ(keys::AdSlot(12), "ZPX_ADSlot_12");
}

}  // namespace
