/*
 * Checks that one holder at a time can own a data folder, first with lock objects inside this
 * process and then against the real game program. The lock file carries the holder's process id,
 * and a refused attempt reports that id in its message. Because two objects in one process exclude
 * each other, the test itself can play the other game. Each test works in its own temporary folder
 * and removes it at the end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "e2e/GameRun.h"
#include "platform/store/DataFolderLock.h"
#include "support/EngineTestRuntime.h"

namespace fl {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(DataFolderLock, OneHolderAtATimeNamedByItsPid) {
  const fs::path dir = fltest::MakeTempDir("folder-lock");
  const std::string pid = std::to_string(::getpid());
  std::string message;

  DataFolderLock first;
  ASSERT_EQ(first.Acquire(dir, message), DataFolderLock::Result::Held) << message;
  EXPECT_EQ(ReadText(dir / DataFolderLock::kFileName), pid + "\n");

  DataFolderLock second;
  // The holder is this same process, so the id in the refusal is the test's own.
  EXPECT_EQ(second.Acquire(dir, message), DataFolderLock::Result::InUse);
  EXPECT_NE(
      message.find("the data folder " + dir.string() + " is in use by another game (process " + pid + ")"),
      std::string::npos)
      << message;
  EXPECT_FALSE(second.Held());

  first.Release();
  // An object that was refused can be used again once the holder has released the folder.
  EXPECT_EQ(second.Acquire(dir, message), DataFolderLock::Result::Held) << message;
  fs::remove_all(dir);
}

TEST(DataFolderLock, NoLockFileToBeHadIsSaidAndNothingElseIsTouched) {
  const fs::path dir = fltest::MakeTempDir("folder-lock-link");
  std::ofstream(dir / "elsewhere") << "not the game's";
  // A link sits where the lock file belongs. Acquire must not write through it, which the
  // unchanged text of the target proves.
  fs::create_symlink(dir / "elsewhere", dir / DataFolderLock::kFileName);
  std::string message;
  DataFolderLock lock;
  EXPECT_EQ(lock.Acquire(dir, message), DataFolderLock::Result::Unavailable);
  EXPECT_NE(message.find("nothing stops a second game"), std::string::npos) << message;
  EXPECT_EQ(ReadText(dir / "elsewhere"), "not the game's");

  EXPECT_EQ(lock.Acquire(dir / "missing", message), DataFolderLock::Result::Unavailable);
  fs::remove_all(dir);
}

// The real program, headless and windowed alike, refuses a folder another game holds.
TEST(DataFolderLock, ASecondGameIsRefusedWithStatusTwo) {
  const fs::path dir = fltest::MakeTempDir("folder-lock-game");
  std::string message;
  DataFolderLock held;
  ASSERT_EQ(held.Acquire(dir, message), DataFolderLock::Result::Held);

  // The lock is held by the test while the game runs, so the id in the game's output is the
  // test's, not the game's.
  const fltest::GameRun refused = fltest::RunGame("--frames 2", dir);
  EXPECT_EQ(refused.exitCode, 2) << refused.output;
  EXPECT_NE(refused.output.find("flipline: the data folder " + dir.string() +
                                " is in use by another game (process " + std::to_string(::getpid()) + ")"),
            std::string::npos)
      << refused.output;
  EXPECT_FALSE(fs::exists(dir / "store.sqlite3")) << "the refused game must not touch the store";

  // The same command must now succeed, which shows that the held lock alone caused the refusal.
  held.Release();
  const fltest::GameRun ran = fltest::RunGame("--frames 2", dir);
  EXPECT_EQ(ran.exitCode, 0) << ran.output;
  EXPECT_TRUE(fs::exists(dir / "store.sqlite3"));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace fl
