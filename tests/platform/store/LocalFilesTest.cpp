// File operations on the player's folder: whole-file writes that never leave half a file, times
// that can be set and read back, and listings of one folder's own regular files.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <set>

#include "platform/store/LocalFiles.h"
#include "support/EngineTestRuntime.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
std::vector<unsigned char> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

class LocalFilesTest : public ::testing::Test {
 protected:
  ~LocalFilesTest() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::set<std::string> Names() const {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_)) out.insert(e.path().filename().string());
    return out;
  }
  fs::path dir_ = fltest::MakeTempDir("localfiles");
};

TEST_F(LocalFilesTest, WriteCreatesOrReplacesTheWholeFileAndLeavesNothingElse) {
  // A cache's write skips only the flush to the device: the file it leaves is the same.
  for (const auto durability : {fl::LocalFiles::Durability::Device, fl::LocalFiles::Durability::Cache}) {
    SCOPED_TRACE(durability == fl::LocalFiles::Durability::Device ? "device" : "cache");
    for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
    const fs::path file = dir_ / "banner_1.png";
    EXPECT_FALSE(fl::LocalFiles::Exists(file));
    ASSERT_FALSE(fl::LocalFiles::WriteAllBytes(file, Bytes(std::string("first\0bytes", 11)), durability));
    EXPECT_TRUE(fl::LocalFiles::Exists(file));
    EXPECT_EQ(Read(file), std::string("first\0bytes", 11));
    ASSERT_FALSE(fl::LocalFiles::WriteAllBytes(file, Bytes("second"), durability));
    EXPECT_EQ(Read(file), "second");
    ASSERT_FALSE(fl::LocalFiles::WriteAllBytes(dir_ / "empty_0", {}, durability));
    EXPECT_EQ(fs::file_size(dir_ / "empty_0"), 0u);
    EXPECT_EQ(Names(), (std::set<std::string>{"banner_1.png", "empty_0"}));  // no temporary file left
  }
}

TEST_F(LocalFilesTest, AFailedWriteKeepsTheOldFileAndCleansUp) {
  // The target is a folder: the rename at the end fails, so the new bytes must not survive
  // anywhere, and the folder is untouched.
  fs::create_directory(dir_ / "taken_1.png");
  EXPECT_TRUE(fl::LocalFiles::WriteAllBytes(dir_ / "taken_1.png", Bytes("new")));
  EXPECT_TRUE(fs::is_directory(dir_ / "taken_1.png"));
  EXPECT_EQ(Names(), (std::set<std::string>{"taken_1.png"}));
  // No folder to write into.
  EXPECT_TRUE(fl::LocalFiles::WriteAllBytes(dir_ / "missing" / "a_1.png", Bytes("x")));
  EXPECT_FALSE(fl::LocalFiles::Exists(dir_ / "missing" / "a_1.png"));
}

TEST_F(LocalFilesTest, LinksAndFoldersAreNotFiles) {
  const fs::path outside = fltest::MakeTempDir("localfiles-outside") / "secret";
  { std::ofstream(outside) << "keep"; }
  fs::create_symlink(outside, dir_ / "link_1.png");
  fs::create_directory(dir_ / "sub");
  { std::ofstream(dir_ / "sub" / "deep_1.png") << "x"; }
  { std::ofstream(dir_ / "plain_1.png") << "x"; }

  EXPECT_FALSE(fl::LocalFiles::Exists(dir_ / "link_1.png"));
  EXPECT_FALSE(fl::LocalFiles::Exists(dir_ / "sub"));
  EXPECT_TRUE(fl::LocalFiles::SetLastWriteTime(dir_ / "link_1.png", fl::LocalFiles::Now() - 100h));
  std::set<std::string> listed;
  for (const auto& f : fl::LocalFiles::ListFiles(dir_)) listed.insert(f.path.filename().string());
  EXPECT_EQ(listed, (std::set<std::string>{"plain_1.png"}));

  // Writing or deleting under the link's name replaces or removes the link, never its target.
  ASSERT_FALSE(fl::LocalFiles::WriteAllBytes(dir_ / "link_1.png", Bytes("mine")));
  EXPECT_EQ(Read(outside), "keep");
  EXPECT_FALSE(fl::LocalFiles::Delete(dir_ / "link_1.png"));
  EXPECT_FALSE(fs::exists(dir_ / "link_1.png"));
  EXPECT_EQ(Read(outside), "keep");
  fs::remove_all(outside.parent_path());
}

TEST_F(LocalFilesTest, TimesAreSetReadAndListed) {
  const fs::path file = dir_ / "old_5.png";
  ASSERT_FALSE(fl::LocalFiles::WriteAllBytes(file, Bytes("x")));
  const fl::LocalFiles::Time then = fl::LocalFiles::Now() - std::chrono::seconds(2'592'000);
  ASSERT_FALSE(fl::LocalFiles::SetLastWriteTime(file, then));
  EXPECT_EQ(fl::LocalFiles::LastWriteTime(file), then);
  const auto listed = fl::LocalFiles::ListFiles(dir_);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].path, file);
  EXPECT_EQ(listed[0].lastWrite, then);

  std::error_code ec;
  EXPECT_FALSE(fl::LocalFiles::LastWriteTime(dir_ / "none_1.png", &ec));
  EXPECT_EQ(ec, std::errc::no_such_file_or_directory);
  EXPECT_EQ(fl::LocalFiles::SetLastWriteTime(dir_ / "none_1.png", then),
            std::errc::no_such_file_or_directory);
  EXPECT_FALSE(fl::LocalFiles::Delete(dir_ / "none_1.png"));  // nothing there is no error
  EXPECT_TRUE(fl::LocalFiles::ListFiles(dir_ / "no-such-folder").empty());
}

}  // namespace
