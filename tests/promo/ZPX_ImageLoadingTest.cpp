// Banner images of the promotion manager: downloaded once and written to their cache files,
// read back from those files by a later manager, taken from memory by every refresh, and never
// written when a download fails or from anywhere but the cache folder.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "promo/BannerServerFixture.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using promotest::Link;

// Runs the manager's image loading against the local server and looks at it from four sides: the
// textures the manager holds, the files in the cache folder, the requests the server counted, and
// the diagnostic texts with their order. A test serves pictures and a feed, creates a manager and
// advances frames until its sets are ready. Where a second manager follows, the first is removed
// beforehand. Cache folder and hit counters outlive a manager, so later managers can be seen
// reading earlier files, and hits are compared with a count taken before.
std::vector<unsigned char> ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ZPX_ImageLoadingTest : public promotest::BannerServerFixture {
 protected:
  void SetUp() override {
    BannerServerFixture::SetUp();
    // Each game's picture has its own width, so a texture tells which game it shows.
    for (const auto& [game, width] :
         std::map<std::string, int>{{"g1a", 40}, {"g1b", 41}, {"g1c", 43}, {"g2a", 42}, {"g3a", 44}})
      ServePicture(game + ".png", fltest::PngBytes(width, 10));
  }
  // Gives -1 for a missing texture, so a null entry fails a width check instead of crashing it.
  static int WidthOf(const ZPX_ImageRef& t) { return t ? t->Width() : -1; }
  std::set<std::string> CacheNames() const {
    std::set<std::string> out;
    std::error_code ec;
    // With the error code, a folder that does not exist yields an empty set instead of an
    // exception. Tests in which nothing may be written rely on that.
    for (const auto& e : fs::directory_iterator(CacheDir(), ec)) out.insert(e.path().filename().string());
    return out;
  }
};

TEST_F(ZPX_ImageLoadingTest, NetworkFirstThenMemoryOnRefreshThenCacheFilesForTheNextManager) {
  ServeFeed(LocalFeed({"2a:g2a", "1b:g1b", "1a:g1a"}));
  ZPX_Manager& first = Manager();
  ASSERT_TRUE(FramesUntil([&] { return BothReady(first); }));

  // Screen 1 shows its second game, screen 2 its only one; the backscreen set has all three.
  ASSERT_EQ(first.Main_BannerTextures.size(), 2u);
  EXPECT_EQ(WidthOf(first.Main_BannerTextures[0]), 41);
  EXPECT_EQ(WidthOf(first.Main_BannerTextures[1]), 42);
  ASSERT_EQ(first.Backscreen_BannerTextures.size(), 3u);
  const std::map<std::string, int> widths = {{"g1a", 40}, {"g1b", 41}, {"g2a", 42}};
  for (std::size_t i = 0; i < 3; ++i) {
    // The link ends in the application id, so its last three characters are the game, such as g1a.
    // This works because the games here have three-letter names. The backscreen order is left
    // open, and the width is looked up by game.
    const std::string game = first.Backscreen_BannerURLs[i].substr(first.Backscreen_BannerURLs[i].size() - 3);
    EXPECT_EQ(WidthOf(first.Backscreen_BannerTextures[i]), widths.at(game));
  }
  // Every picture went to its cache file byte for byte.
  EXPECT_EQ(CacheNames(), (std::set<std::string>{"g1a_1500.png", "g1b_1500.png", "g2a_1500.png"}));
  EXPECT_EQ(ReadBytes(CacheFile("g2a_1500.png")), fltest::PngBytes(42, 10));
  const std::string g2a = ImageUrl("g2a");
  // The diagnostics name the image partly by its identity, without the stamp, and partly by the
  // full URL, so both forms are needed.
  const std::string g2aIdentity = g2a.substr(0, g2a.find('?'));
  for (const std::string& text :
       {"Re-downloading (main) " + g2aIdentity, std::string("Filename: g2a"),
        std::string("FullFilename: g2a_1500.png"), "LocalName: " + CacheDir().string() + "/g2a_1500.png",
        "Re-downloading (main) banner from URL: " + g2a})
    EXPECT_EQ(Diagnostics(text), 1u) << text;
  // Both tasks may ask for g2a before either has it; only the main texts of the file name go to
  // the diagnostic hook, the backscreen's go to the debug log.
  EXPECT_GE(Diagnostics("We need to download " + g2aIdentity + " because we haven't cached it yet!"), 1u);
  // One for each of the two main images.
  EXPECT_EQ(Diagnostics("Filetype: .png"), 2u);
  EXPECT_GE(T()->Log().Count("Filetype: .png"), 1u);
  EXPECT_GE(Diagnostics("ZPX Image (Main) WritingAllBytes!"), 2u);
  // How many images the backscreen task fetches depends on which task gets to them first, so the
  // two texts of a download are compared with each other and not with a fixed number.
  EXPECT_EQ(DiagnosticsStartingWith("Re-downloading (backscreen) "),
            DiagnosticsStartingWith("Re-downloading banner from URL: "));
  EXPECT_EQ(Diagnostics("Cleaning old cache data!"), 1u);
  const int downloads = ImageHits();
  // Three distinct pictures are the least possible; the most is two for the main set plus three
  // for the backscreen set.
  EXPECT_GE(downloads, 3);
  EXPECT_LE(downloads, 5);  // an image in both sets may be fetched by both tasks at once

  // A refresh takes every image from memory: no request, no file touched.
  const fl::LocalFiles::Time marked = fl::LocalFiles::Now() - 1h;
  for (const auto& name : CacheNames()) fs::last_write_time(CacheFile(name), marked);
  const std::size_t writes = DiagnosticsStartingWith("ZPX Image");
  first.ResetMainBanners();
  first.ResetBackscreenBanners();
  ASSERT_TRUE(FramesUntil([&] { return BothReady(first); }));
  EXPECT_EQ(ImageHits(), downloads);
  EXPECT_EQ(DiagnosticsStartingWith("ZPX Image"), writes);
  for (const auto& name : CacheNames()) EXPECT_EQ(fs::last_write_time(CacheFile(name)), marked) << name;
  // Two main and three backscreen images, each found in memory.
  EXPECT_GE(DiagnosticsStartingWith("Don't need to re-download "), 5u);
  EXPECT_EQ(WidthOf(first.Main_BannerTextures[0]), 41);
  EXPECT_EQ(Diagnostics("Cleaning old cache data!"), 1u);  // once per manager
  Remove(first);

  // A new manager has an empty memory: it reads the cache files and renews their times.
  diagnostics_.clear();
  ZPX_Manager& second = Manager();
  ASSERT_TRUE(FramesUntil([&] { return BothReady(second); }));
  EXPECT_EQ(ImageHits(), downloads);
  EXPECT_EQ(WidthOf(second.Main_BannerTextures[0]), 41);
  EXPECT_EQ(WidthOf(second.Main_BannerTextures[1]), 42);
  EXPECT_EQ(second.Backscreen_BannerTextures.size(), 3u);
  // Whichever task comes first reads a file; the other then finds the image in memory.
  EXPECT_GE(Diagnostics("A local file was found and caching is enabled! (Main)") +
                Diagnostics("A local file was found and caching is enabled!"),
            3u);
  // Each of the three files is renewed by at least one of the tasks. The sum is used because
  // either task may be the one that reads it.
  EXPECT_GE(Diagnostics("ZPX Image (Main) SettingLastWriteTime!") +
                Diagnostics("ZPX Image (Backscreen) SettingLastWriteTime!"),
            3u);
  EXPECT_EQ(Diagnostics("ZPX Image (Main) WritingAllBytes!") +
                Diagnostics("ZPX Image (Backscreen) WritingAllBytes!"),
            0u);
  // A renewed time lies about an hour after the mark. Half an hour tells the two apart and leaves
  // room for coarse file times.
  for (const auto& name : CacheNames())
    EXPECT_GT(fs::last_write_time(CacheFile(name)), marked + 30min) << name;
  // The memory of stamps is keyed by the identity, without the question mark and what follows.
  EXPECT_EQ(second.CachedURLs.at(g2aIdentity), 1500);
}

TEST_F(ZPX_ImageLoadingTest, ABrokenCacheFileIsDeletedAndDownloadedAgainInTheSameTask) {
  const std::vector<unsigned char> good = fltest::PngBytes(40, 10);
  fs::create_directories(CacheDir());
  // Writes just the first 60 bytes of a real PNG: the file exists under the right name and begins
  // correctly, but cannot be decoded.
  std::ofstream(CacheFile("g1a_1500.png"), std::ios::binary)
      .write(reinterpret_cast<const char*>(good.data()), 60);
  ServeFeed(LocalFeed({"1a:g1a"}));
  // With the main set alone, no backscreen task can fetch the picture as well, so exactly one hit
  // can be expected.
  ZPX_Manager& m = MainOnlyManager();
  ASSERT_TRUE(FramesUntil([&] { return m.Main_ZPXReady(); }));

  EXPECT_EQ(WidthOf(m.Main_BannerTextures.at(0)), 40);
  EXPECT_EQ(Hits("g1a.png"), 1);
  EXPECT_EQ(ReadBytes(CacheFile("g1a_1500.png")), good);
  const long found = FirstDiagnostic("A local file was found and caching is enabled! (Main)");
  const long error = FirstDiagnostic("ZPX Image (Main) Error: image cannot be decoded");
  const long corrupt = FirstDiagnostic("ZPX Image (Main) is corrupt and will be deleted!");
  const long download = FirstDiagnostic("Re-downloading (main) banner from URL: " + ImageUrl("g1a"));
  const long written = FirstDiagnostic("ZPX Image (Main) WritingAllBytes!");
  // Together with the strict order below, this also proves that the five texts are all present,
  // since each position must be greater than one that is at least 0.
  EXPECT_GE(found, 0);
  EXPECT_LT(found, error);
  EXPECT_LT(error, corrupt);
  EXPECT_LT(corrupt, download);
  EXPECT_LT(download, written);
}

TEST_F(ZPX_ImageLoadingTest, AFailedDownloadIsNeverWrittenAndIsNotAskedForAgain) {
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
    int status;
    const char* error;
  };
  // The first case sends a good picture with status 500, so the status alone must reject it. The
  // last sends a header that declares 100000 x 100000 pixels, which is refused for its declared
  // size.
  const std::vector<Case> cases = {
      {"server error", fltest::PngBytes(40, 10), 500, "ZPX Image (Main) Error: HTTP 500"},
      {"not a picture", std::vector<unsigned char>(400, 'x'), 200,
       "ZPX Image (Main) Error: not a PNG or JPEG image"},
      {"declared too large", fltest::PngHeaderDeclaring(100000, 100000), 200,
       "ZPX Image (Main) Error: image of 100000 x 100000 pixels is over the limit"},
  };
  ServeFeed(LocalFeed({"1a:g1a"}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    diagnostics_.clear();
    ServePicture("g1a.png", c.bytes, c.status);
    // The counter runs on through the cases, so each one measures from here.
    const int before = Hits("g1a.png");
    ZPX_Manager& m = MainOnlyManager();
    ASSERT_TRUE(FramesUntil([&] { return m.Main_ZPXReady(); }));
    EXPECT_EQ(Hits("g1a.png"), before + 1);
    ASSERT_EQ(m.Main_BannerTextures.size(), 1u);
    ASSERT_TRUE(m.Main_BannerTextures[0]);
    // A failed picture leaves an empty texture and not a null one, and the set still becomes
    // ready.
    EXPECT_TRUE(m.Main_BannerTextures[0]->IsEmpty());
    EXPECT_EQ(DiagnosticsStartingWith(c.error), 1u);
    EXPECT_EQ(Diagnostics("ZPX Image (Main) WritingAllBytes!"), 0u);
    EXPECT_FALSE(fs::exists(CacheFile("g1a_1500.png")));
    EXPECT_TRUE(CacheNames().empty());
    // The failure is held like any image: the refresh does not ask again.
    m.ResetMainBanners();
    ASSERT_TRUE(FramesUntil([&] { return m.Main_ZPXReady(); }));
    EXPECT_EQ(Hits("g1a.png"), before + 1);
    // The failure is held in this manager's memory; the next case needs a new manager to ask the
    // server again.
    Remove(m);
  }
}

TEST_F(ZPX_ImageLoadingTest, WithoutCachingEveryImageIsDownloadedAndItsFileWrittenAgain) {
  fs::create_directories(CacheDir());
  // Puts a picture 5 wide under the exact name the manager will use. If the file were read, the
  // width below would be 5 and not 40. The call gives a false value when the write succeeds.
  ASSERT_FALSE(fl::LocalFiles::WriteAllBytes(CacheFile("g1a_1500.png"), fltest::PngBytes(5, 5)));
  ServeFeed(LocalFeed({"1a:g1a"}));
  ZPX_Manager& m = MainOnlyManager({{"UseCaching", false}});
  ASSERT_TRUE(FramesUntil([&] { return m.Main_ZPXReady(); }));
  EXPECT_EQ(Hits("g1a.png"), 1);
  EXPECT_EQ(WidthOf(m.Main_BannerTextures.at(0)), 40);
  EXPECT_EQ(ReadBytes(CacheFile("g1a_1500.png")), fltest::PngBytes(40, 10));
  EXPECT_EQ(Diagnostics("A local file was found and caching is enabled! (Main)"), 0u);
}

TEST_F(ZPX_ImageLoadingTest, OnlyIncludedScreensGetImages) {
  ServeFeed(LocalFeed({"3a:g3a", "2a:g2a", "1a:g1a"}));
  ZPX_Manager& m = MainOnlyManager({{"includedScreenIDs", {2}}});
  ASSERT_TRUE(FramesUntil([&] { return m.Main_ZPXReady(); }));
  // The left-out screens keep their links, in screen order.
  EXPECT_EQ(m.Main_BannerURLs, (std::vector<std::string>{Link("g1a"), Link("g2a"), Link("g3a")}));
  // Textures keep the same positions as the links, with placeholders at screens 1 and 3, so one
  // banner index serves both lists.
  ASSERT_EQ(m.Main_BannerTextures.size(), 3u);
  EXPECT_TRUE(m.Main_BannerTextures[0] && m.Main_BannerTextures[0]->IsEmpty());
  EXPECT_EQ(WidthOf(m.Main_BannerTextures[1]), 42);
  EXPECT_TRUE(m.Main_BannerTextures[2] && m.Main_BannerTextures[2]->IsEmpty());
  EXPECT_EQ(ImageHits(), 1);
  // The placeholder is served as it is; positions past the end give none.
  EXPECT_EQ(m.GetAdTexture(1, false), m.Main_BannerTextures[0]);
  EXPECT_EQ(m.GetAdTexture(4, false), nullptr);
  // Banner indexes count from 1: index 1 is element 0, and 0 gives nothing.
  EXPECT_EQ(m.GetAdTexture(0, false), nullptr);
  EXPECT_EQ(m.GetAdURL(3, false), Link("g3a"));
  EXPECT_EQ(m.GetAdURL(4, false), "");
  EXPECT_TRUE(T()->Log().Contains("GetAdTexture requested! bannerIndex:4, isBackscreen:False"));
  EXPECT_EQ(Diagnostics("GetAdURL return URL: " + Link("g3a")), 1u);
}

TEST_F(ZPX_ImageLoadingTest, FileNamesFollowTheVersionStamp) {
  ServeAnyPicture(fltest::PngBytes(30, 10));
  // An empty stamp and one that is not a number both read as 0, so "plain" and "word" get names
  // ending in _0.
  ServeFeed(FeedWithImages(
      {{"3a", ImageUrl("racer", "1500")}, {"2a", ImageUrl("plain", "")}, {"1a", ImageUrl("word", "abc")}}));
  ZPX_Manager& m = MainOnlyManager();
  ASSERT_TRUE(FramesUntil([&] { return m.Main_ZPXReady(); }));
  EXPECT_EQ(CacheNames(), (std::set<std::string>{"racer_1500.png", "plain_0.png", "word_0.png"}));
  Remove(m);

  // A new stamp is a new file; the old one stays until it ages out.
  ServeFeed(FeedWithImages({{"1a", ImageUrl("racer", "1600")}}));
  // Counted from here, because the first manager has already fetched this picture with its old
  // stamp.
  const int before = Hits("racer.png");
  ZPX_Manager& next = MainOnlyManager();
  ASSERT_TRUE(FramesUntil([&] { return next.Main_ZPXReady(); }));
  EXPECT_EQ(Hits("racer.png"), before + 1);
  EXPECT_TRUE(fs::exists(CacheFile("racer_1600.png")));
  EXPECT_TRUE(fs::exists(CacheFile("racer_1500.png")));
}

TEST_F(ZPX_ImageLoadingTest, HostileImageUrlsNeverWriteOutsideTheCacheFolder) {
  ServeAnyPicture(fltest::PngBytes(30, 10));
  const std::string base = Base() + "/img/";
  // The encoded pieces turn into slashes, backslashes, a zero byte or two dots only when decoded,
  // so the file name has to be checked after decoding. The name of 300 letters is longer than the
  // 255 bytes that common file systems allow.
  ServeFeed(FeedWithImages({{"6a", "file:///etc/passwd"},
                            {"5a", base + "..%2F..%2F..%2Fevil.png?1"},
                            {"4a", base + "a%00b%2Fc.png?1"},
                            {"3a", base + std::string(300, 'n') + ".png?1"},
                            {"2a", base + "sub%5C..%5C..%5Cx.png?1"},
                            {"1a", base + "%2e%2e?1"}}));
  ZPX_Manager& m = MainOnlyManager();
  ASSERT_TRUE(FramesUntil([&] { return m.Main_ZPXReady(); }));

  EXPECT_EQ(Diagnostics("ZPX Image (Main) Error: banner image URL is not an http or https URL"), 1u);
  // The feed is processed last entry first, so screen 6, served first, ends up at element 5.
  EXPECT_TRUE(m.Main_BannerTextures.at(5)->IsEmpty());  // the local file was not read
  // Everything written is a plain cache file directly in the cache folder.
  const fs::path player = T().PlayerDir();
  std::size_t cacheFiles = 0;
  for (const auto& e : fs::recursive_directory_iterator(player)) {
    if (e.is_directory()) {
      // The cache folder is the one folder that may appear, at whatever depth the walk finds it.
      EXPECT_EQ(e.path(), CacheDir());
      continue;
    }
    if (e.path().parent_path() == player) {
      // Matches by prefix, so the side files that SQLite may keep next to its database are
      // accepted too.
      EXPECT_EQ(e.path().filename().string().rfind("store.sqlite3", 0), 0u) << e.path();
      continue;
    }
    EXPECT_EQ(e.path().parent_path(), CacheDir());
    EXPECT_TRUE(BannerCache::IsCacheFileName(e.path().filename().string())) << e.path();
    ++cacheFiles;
  }
  // Six entries less the file URL: the five http pictures each end in a cache file of their own.
  EXPECT_EQ(cacheFiles, 5u);
  // The walk above covers just the player's folder, so the folder above it is checked separately.
  EXPECT_FALSE(fs::exists(player.parent_path() / "evil_1.png"));
  EXPECT_FALSE(fs::exists(player / "evil_1.png"));
}

TEST_F(ZPX_ImageLoadingTest, TheCleanupDeletesOnlyOldCacheFiles) {
  fs::create_directories(CacheDir());
  const fl::LocalFiles::Time now = fl::LocalFiles::Now();
  // 30 days of 86,400 seconds.
  const auto thirtyDays = std::chrono::seconds(2'592'000);
  auto make = [&](const fs::path& p, fl::LocalFiles::Time t) {
    ASSERT_FALSE(fl::LocalFiles::WriteAllBytes(p, {'x'}));
    fs::last_write_time(p, t);
  };
  make(CacheFile("old_1.png"), now - thirtyDays);
  // Still an hour short of the limit, so a slow run does not push it over, while old_1.png has
  // already reached it.
  make(CacheFile("young_1.png"), now - thirtyDays + 1h);
  // This file has the place but not the name of a cache file; the next one has the name but not
  // the place. Both are far past the limit, so each shows that one condition alone is not enough
  // for deletion.
  make(CacheFile("readme.txt"), now - 900 * 24h);
  make(T().PlayerDir() / "racer_1500.png", now - 900 * 24h);
  make(T().PlayerDir() / "settings.json", now - 900 * 24h);

  // Offline: no set completes, so nothing is cleaned.
  ZPX_Manager& offline = Manager(
      {{"ZPX_AdURL", Base() + "/ad/missing.json"}, {"ZPX_AdURL_Backscreen", Base() + "/ad/missing.json"}});
  Settle();
  EXPECT_FALSE(offline.Main_ZPXReady());
  EXPECT_EQ(Diagnostics("Cleaning old cache data!"), 0u);
  EXPECT_TRUE(fs::exists(CacheFile("old_1.png")));
  Remove(offline);

  ServeFeed(LocalFeed({"1a:g1a"}));
  ZPX_Manager& m = Manager();
  ASSERT_TRUE(FramesUntil([&] { return BothReady(m); }));
  EXPECT_TRUE(m.CacheCleanedThisSession);
  EXPECT_EQ(Diagnostics("Cleaning old cache data!"), 1u);
  // old_1.png is gone, and the picture just downloaded has joined the files that stay.
  EXPECT_EQ(CacheNames(), (std::set<std::string>{"g1a_1500.png", "young_1.png", "readme.txt"}));
  EXPECT_TRUE(fs::exists(T().PlayerDir() / "racer_1500.png"));
  EXPECT_TRUE(fs::exists(T().PlayerDir() / "settings.json"));
}

TEST_F(ZPX_ImageLoadingTest, ACleanInstallSaysSo) {
  // An empty slots list is a usable feed, so both sets complete without a picture to load, and the
  // cleanup runs with no cache folder present.
  ServeFeed(R"({"slots": []})");
  ZPX_Manager& m = Manager();
  ASSERT_TRUE(FramesUntil([&] { return BothReady(m); }));
  EXPECT_EQ(Diagnostics("No files found in data directory! (Probably a clean install)"), 1u);
  // Neither loading nor cleanup creates the folder when there is nothing to store.
  EXPECT_FALSE(fs::exists(CacheDir()));
}

}  // namespace
