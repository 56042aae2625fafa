// Banner cache files: names made from the image identity and stamp, reduced to plain file names
// whatever the feed says, and the 30-day cleanup that deletes only the game's own cache files.

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "promo/BannerCache.h"
#include "promo/PromoFeed.h"
#include "support/TestRuntime.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string NameOf(const std::string& imageUrl) {
  const ImageUrl split = PromoFeed::SplitImageUrl(imageUrl);
  return BannerCache::NameFor(split.identity, split.stamp).FullFilename;
}

TEST(BannerCacheTest, NamesComeFromTheLastSegmentAndTheStamp) {
  const CacheFileName racer = BannerCache::NameFor("https://cdn.example.com/zpx/racer.png", 1500);
  EXPECT_EQ(racer.Filename, "racer");
  EXPECT_EQ(racer.Filetype, ".png");
  EXPECT_EQ(racer.FullFilename, "racer_1500.png");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"https://cdn.example.com/zpx/racer.png?1500", "racer_1500.png"},
      {"https://cdn.example.com/zpx/racer.png", "racer_0.png"},
      {"https://cdn.example.com/zpx/racer.png?abc", "racer_0.png"},
      {"https://cdn.example.com/zpx/racer.png?1600", "racer_1600.png"},
      {"https://cdn.example.com/zpx/racer.png?15?x", "racer_15.png"},
      {"https://cdn.example.com/zpx/racer-2.JPG?-7", "racer-2_-7.JPG"},
      {"https://cdn.example.com/zpx/banner?3", "banner_3"},
  };
  for (const auto& [url, name] : cases) {
    SCOPED_TRACE(url);
    EXPECT_EQ(NameOf(url), name);
    EXPECT_TRUE(BannerCache::IsCacheFileName(name));
  }
  // A dot inside the stem is not a plain name character: it is replaced, and the name is tagged
  // with a hash of the original so that "a.b.png" and "a_b.png" stay apart.
  const std::string dotted = NameOf("https://cdn.example.com/zpx/archive.tar.gz?1");
  EXPECT_EQ(dotted.rfind("archive_tar-", 0), 0u) << dotted;
  EXPECT_TRUE(dotted.ends_with("_1.gz")) << dotted;
  EXPECT_NE(NameOf("http://h/a.b.png?1"), NameOf("http://h/a_b.png?1"));
}

TEST(BannerCacheTest, HostileIdentitiesBecomePlainNamesInsideTheFolder) {
  const fs::path folder = "/data/player/zpx_cache";
  const std::string longName(5000, 'a');
  const std::vector<std::string> hostile = {
      "http://h/../../../etc/passwd",
      "http://h/img/..",
      "http://h/img/.",
      "http://h/img/",
      "http://h/img/..%2F..%2Fstore.sqlite3",
      "http://h/img/%2e%2e%2fevil.png",
      "http://h/img\\..\\..\\evil.png",
      std::string("http://h/img/evil\0.png/../x", 27),
      "http://h/img/line\nbreak\r.png",
      "http://h/img/" + longName + ".png",
      "http://h/img/a." + longName,
      "http://h/img/.hidden",
      "http://h/img/-rf.png",
      "http://h/img/caf\xc3\xa9.png",
  };
  std::set<std::string> seen;
  for (const std::string& identity : hostile) {
    SCOPED_TRACE(identity.substr(0, 80));
    const std::string name = BannerCache::NameFor(identity, 7).FullFilename;
    EXPECT_FALSE(name.empty());
    EXPECT_LE(name.size(), BannerCache::kMaxNameLength);
    EXPECT_EQ(name.find(".."), std::string::npos) << name;
    for (unsigned char c : name) EXPECT_TRUE(std::isalnum(c) || c == '_' || c == '-' || c == '.') << name;
    EXPECT_NE(name.front(), '.');
    EXPECT_EQ((folder / name).parent_path(), folder);
    EXPECT_TRUE(BannerCache::IsCacheFileName(name)) << name;
    seen.insert(name);
  }
  EXPECT_EQ(seen.size(), hostile.size());  // no two of them share a file
  // Two long names that differ only at the end still get two files.
  EXPECT_NE(BannerCache::NameFor("http://h/" + longName + "x.png", 1).FullFilename,
            BannerCache::NameFor("http://h/" + longName + "y.png", 1).FullFilename);
}

TEST(BannerCacheTest, OnlyCacheNamesAreRecognised) {
  for (const char* name : {"racer_1500.png", "racer_0", "a-b_c_-12.jpeg", ".racer_1500.png.part-123-4"})
    EXPECT_TRUE(BannerCache::IsCacheFileName(name)) << name;
  for (const char* name : {"store.sqlite3", "store.sqlite3-wal", "store.sqlite3-journal", "racer.png",
                           "_15.png", "notes.txt", "racer_15.png.bak", ".racer_15.png",
                           "racer_15.png.part-1-2", "racer_x.png", "racer_12345678901.png", ""})
    EXPECT_FALSE(BannerCache::IsCacheFileName(name)) << name;
}

class BannerCacheCleanupTest : public ::testing::Test {
 protected:
  ~BannerCacheCleanupTest() override {
    std::error_code ec;
    fs::remove_all(player_, ec);
  }
  fs::path Make(const fs::path& file, fl::LocalFiles::Time lastWrite) {
    fs::create_directories(file.parent_path());
    { std::ofstream(file) << "bytes"; }
    fs::last_write_time(file, lastWrite);
    return file;
  }
  fs::path player_ = fltest::MakeTempDir("bannercache");
  fs::path folder_ = BannerCache::Folder(player_);
  const fl::LocalFiles::Time now_ = fl::LocalFiles::Now();
};

TEST_F(BannerCacheCleanupTest, ThirtyDaysExactlyIsDeletedOneSecondLessIsKept) {
  EXPECT_EQ(BannerCache::kMaxAge.count(), 2'592'000);
  const auto thirtyDays = std::chrono::seconds(2'592'000);
  Make(folder_ / "kept_1.png", now_ - thirtyDays + 1s);
  Make(folder_ / "gone_1.png", now_ - thirtyDays);
  Make(folder_ / "older_1.png", now_ - thirtyDays - 24h);
  Make(folder_ / "fresh_1.png", now_);
  Make(folder_ / ".gone_1.png.part-99-1", now_ - thirtyDays);
  // Decoys, all long untouched: names without the cache form in the cache folder, and files of
  // the player's folder and of a sub-folder with the cache form.
  const auto ancient = now_ - 400 * 24h;
  const std::vector<fs::path> decoys = {
      Make(folder_ / "notes.txt", ancient), Make(player_ / "store.sqlite3", ancient),
      Make(player_ / "racer_1500.png", ancient), Make(folder_ / "sub" / "deep_1.png", ancient)};

  std::vector<fl::LocalFileInfo> listed = fl::LocalFiles::ListFiles(folder_);
  // A listing that somehow names files elsewhere must not reach them either.
  listed.push_back({player_ / "racer_1500.png", ancient});
  listed.push_back({folder_ / "sub" / "deep_1.png", ancient});
  const std::vector<std::string> deleted = BannerCache::DeleteExpired(folder_, listed, now_);

  EXPECT_EQ(std::set<std::string>(deleted.begin(), deleted.end()),
            (std::set<std::string>{"gone_1.png", "older_1.png", ".gone_1.png.part-99-1"}));
  EXPECT_TRUE(fs::exists(folder_ / "kept_1.png"));
  EXPECT_TRUE(fs::exists(folder_ / "fresh_1.png"));
  EXPECT_FALSE(fs::exists(folder_ / "gone_1.png"));
  for (const auto& d : decoys) EXPECT_TRUE(fs::exists(d)) << d;
}

TEST(BannerCacheUrlTest, OnlyWebImageUrlsAreFetched) {
  for (const char* url : {"http://127.0.0.1:8642/img/a.png?1", "HTTPS://cdn.example.com/a.png"})
    EXPECT_TRUE(BannerCache::IsWebUrl(url)) << url;
  for (const char* url : {"file:///etc/passwd", "ftp://h/a.png", "/etc/passwd", "data:image/png;base64,AAAA",
                          "httpx://h/a", "http:/h/a.png", ""})
    EXPECT_FALSE(BannerCache::IsWebUrl(url)) << url;
}

}  // namespace
