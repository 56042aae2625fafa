// Image links come from the promotion feed, so their names are hostile until proven otherwise:
// whatever the link, the cache file lands directly in the cache folder, and the cleanup deletes
// only its own old files, never the player's other files.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/store/LocalFiles.h"
#include "promo/BannerCache.h"
#include "promo/PromoFeed.h"
#include "support/TestRuntime.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Runs the cache's naming and its cleanup against a real temporary player folder and checks the
// disk afterwards. The first test takes each link through SplitImageUrl and NameFor, writes a file
// under the resulting name and then walks the player folder. The second plants expired cache files
// among lookalikes and hands DeleteExpired a listing with foreign entries mixed in. Both use the
// fixture's folders, which are made for each test and removed after it.
void Touch(const fs::path& p, const std::string& text = "keep") {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

class BannerCachePathSafety : public ::testing::Test {
 protected:
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(player_, ec);
  }
  // Must stay declared above folder_, whose initialiser reads it: members are initialised in
  // declaration order.
  fs::path player_ = fltest::MakeTempDir("cache-paths");
  fs::path folder_ = BannerCache::Folder(player_);
};

TEST_F(BannerCachePathSafety, HostileImageLinksNeverLeaveTheCacheFolder) {
  const std::vector<std::string> links = {
      "https://h/img/../../../../etc/passwd?1",
      "https://h/..?2",
      "https://h/.?3",
      "https://h/img/..\\..\\store.db?4",
      "https://h/img/%2e%2e%2f%2e%2e%2fstore.db?5",
      "https://h/img/%2E%2E/?6",
      "https://h/img/a\0b.png?7"s,
      "https://h/img/\0?8"s,
      "https://h/img/racer.png/?9",
      "https://h/img/" + std::string(5000, 'x') + ".png?10",
      "https://h/img/a." + std::string(300, 'p') + "?11",
      "https://h/img/" + std::string(300, '.') + "?12",
      "https://h/img/~/.ssh/id_rsa?13",
      "https://h/img/.hidden_1.png?14",
      "https://h/img/racer_1500.png.part-1-2?15",
      "https://h/img/C:\\Windows\\x.png?16",
      "https://h/img/name with spaces and ;|&$(x).png?17",
      "https://h/img/\xc3\xa9\xe2\x80\xae.png?18",
      "https://h/img/racer.png?-2147483648",
      "https://h/img/racer.png?99999999999999999999",
      "",
      "?77",
  };
  std::set<std::string> names;
  for (const std::string& link : links) {
    SCOPED_TRACE(link.substr(0, 120));
    ImageUrl url = PromoFeed::SplitImageUrl(link);
    CacheFileName name = BannerCache::NameFor(url.identity, url.stamp);
    const std::string& file = name.FullFilename;
    ASSERT_FALSE(file.empty());
    EXPECT_LE(file.size(), BannerCache::kMaxNameLength);
    // The s suffix keeps the NUL in the search set. As a plain C string the set would end after
    // the backslash, and a NUL in a name would go unnoticed.
    EXPECT_EQ(file.find_first_of("/\\\0"s), std::string::npos);
    EXPECT_EQ(file.find(".."), std::string::npos);
    EXPECT_NE(file.front(), '.');
    EXPECT_TRUE(BannerCache::IsCacheFileName(file)) << file << " would never be cleaned up";
    EXPECT_EQ((folder_ / file).lexically_normal().parent_path(), folder_.lexically_normal());
    ASSERT_FALSE(fl::LocalFiles::CreateFolder(folder_));
    ASSERT_FALSE(fl::LocalFiles::WriteAllBytes(folder_ / file, {'P', 'N', 'G'}));
    names.insert(file);
  }
  // Every link got a file of its own, and nothing was written anywhere else.
  EXPECT_EQ(names.size(), links.size());
  std::size_t files = 0;
  // The walk starts at the player folder rather than the cache folder, so a file that landed
  // beside the cache is seen too.
  for (const auto& e : fs::recursive_directory_iterator(player_)) {
    if (!e.is_regular_file()) continue;
    ++files;
    EXPECT_EQ(e.path().parent_path(), folder_) << e.path();
  }
  // A file written outside the player folder is invisible to the walk, but it would leave this
  // count short.
  EXPECT_EQ(files, names.size());
}

TEST_F(BannerCachePathSafety, CleanupDeletesOnlyItsOwnOldFiles) {
  const fs::path outside = fltest::MakeTempDir("cache-outside") / "precious_1.png";
  Touch(outside);
  // The near misses differ from a cache file in one detail: racer_1500.png lies in the wrong
  // folder, racer_15x.png has a letter in its stamp, and .racer_1.png.part-x-1 has one where a
  // part number belongs.
  const std::vector<fs::path> decoys = {
      player_ / "store.db",      player_ / "settings.json",       player_ / "racer_1500.png",
      folder_ / "notes.txt",     folder_ / "racer.png",           folder_ / "racer_1500.png.bak",
      folder_ / "racer_15x.png", folder_ / "sub" / "racer_1.png", folder_ / ".racer_1.png.part-x-1",
  };
  const std::vector<fs::path> own = {folder_ / "racer_1500.png", folder_ / "banner-0a1b2c3d_7",
                                     folder_ / ".racer_1500.png.part-12-3"};
  for (const auto& p : decoys) Touch(p);
  for (const auto& p : own) Touch(p);
  fs::create_symlink(outside, folder_ / "link_1.png");

  const auto old = fl::LocalFiles::Now() - BannerCache::kMaxAge - std::chrono::hours(24);
  // Times are set after the files are written, because writing would make them new again. With the
  // decoys past the age limit, only their name or place can save them.
  for (const auto& p : decoys) ASSERT_FALSE(fl::LocalFiles::SetLastWriteTime(p, old));
  for (const auto& p : own) ASSERT_FALSE(fl::LocalFiles::SetLastWriteTime(p, old));
  fs::last_write_time(outside, old);

  // The folder's own listing, plus entries a confused caller might hand over.
  std::vector<fl::LocalFileInfo> files = fl::LocalFiles::ListFiles(folder_);
  // The path with ".." begins with the cache folder yet names a file in the player folder, so
  // comparing path prefixes would not be enough.
  for (const fs::path& p : {player_ / "store.db", player_ / "racer_1500.png",
                            folder_ / ".." / "racer_1500.png", folder_ / "sub" / "racer_1.png", outside})
    files.push_back({p, old});

  std::vector<std::string> deleted = BannerCache::DeleteExpired(folder_, files, fl::LocalFiles::Now());
  std::sort(deleted.begin(), deleted.end());
  EXPECT_EQ(deleted,
            (std::vector<std::string>{".racer_1500.png.part-12-3", "banner-0a1b2c3d_7", "racer_1500.png"}));
  for (const auto& p : own) EXPECT_FALSE(fs::exists(p)) << p;
  for (const auto& p : decoys) EXPECT_TRUE(fs::exists(p)) << p << " is not a cache file but was deleted";
  EXPECT_TRUE(fs::exists(outside)) << "the cleanup followed a link out of the folder";
  std::error_code ec;
  // This folder is separate from player_, so TearDown does not remove it.
  fs::remove_all(outside.parent_path(), ec);
}

}  // namespace
