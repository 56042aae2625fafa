// The promotion banners against a promotion server that misbehaves. The game's runtime runs the
// promotion manager frame by frame against promo-server (one process serving the feeds, one the
// pictures, each with its own fault); in every case no frame waits on the network, the set that
// the fault hits stays empty (feed faults) or without pictures (picture faults), and nothing in
// the player's folder changes outside the banner cache.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <thread>

#include "game/GameComponents.h"
#include "platform/net/LinkHandler.h"
#include "platform/net/WebModule.h"
#include "platform/services/AndroidBridgeModule.h"
#include "platform/services/FakeAndroidBridge.h"
#include "promo/BannerCache.h"
#include "promo/JarLoader.h"
#include "promo/ZPX_Manager.h"
#include "support/PromoServerProcess.h"
#include "support/TestRuntime.h"

namespace {

using fltest::FreePort;
using fltest::PromoServerProcess;
using fltest::ReadText;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A frame must never wait on the network. That is shown without a clock: the test holds each
// server still (its process stopped, so no answer can come) and runs this many frames; a frame
// that waited for an answer would come back only when the web client gave up on it, and the
// loading would have ended by then. How long the frames take is bench/run's business.
constexpr int kHeldFrames = 30;
// Longer than the web client's 15 s limit for a whole transfer, so "no answer" must end by then.
constexpr auto kLongestRun = std::chrono::seconds(40);

// Every file and folder below dir with its size and contents, to tell what a run changed.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    const std::string rel = fs::relative(e.path(), dir).string();
    out[rel] = e.is_directory() ? std::string("<folder>") : ReadText(e.path());
  }
  return out;
}

enum class Expect {
  Complete,  // both sets complete with every picture (the server is slow or right)
  NoSet,     // neither set completes and no banner is chosen
  NoImages,  // the sets complete, but every picture is an empty placeholder
};

struct FaultCase {
  const char* name;
  bool feedServer;  // false: nothing listens where the feeds are asked for
  const char* feedFault;
  const char* imageFault;
  const char* feedPath;  // where the manager asks for both feeds
  Expect expect;
};

const FaultCase kCases[] = {
    {"Normal", true, "", "", "/ad/%s.json", Expect::Complete},
    {"SlowButWhole", true, "slow", "slow", "/ad/%s.json", Expect::Complete},
    {"ConnectionRefused", false, "", "", "/ad/%s.json", Expect::NoSet},
    {"NoAnswer", true, "hang", "", "/ad/%s.json", Expect::NoSet},
    {"FeedDrips", true, "drip", "", "/ad/%s.json", Expect::NoSet},
    {"FeedStatus500", true, "error", "", "/ad/%s.json", Expect::NoSet},
    {"FeedStatus404", true, "", "", "/ad/missing-%s.json", Expect::NoSet},
    {"FeedTruncated", true, "truncated", "", "/ad/%s.json", Expect::NoSet},
    {"FeedHuge", true, "huge", "", "/ad/%s.json", Expect::NoSet},
    {"FeedHugeChunked", true, "hugechunked", "", "/ad/%s.json", Expect::NoSet},
    {"FeedNotJson", true, "invalid", "", "/ad/%s.json", Expect::NoSet},
    {"FeedMembersOfWrongType", true, "wrongtypes", "", "/ad/%s.json", Expect::NoSet},
    {"ImageBomb", true, "", "bomb", "/ad/%s.json", Expect::NoImages},
    {"ImageNotAnImage", true, "", "notimage", "/ad/%s.json", Expect::NoImages},
    {"ImageStatus500", true, "", "error", "/ad/%s.json", Expect::NoImages},
    {"ImageTruncated", true, "", "truncated", "/ad/%s.json", Expect::NoImages},
    {"ImageHuge", true, "", "huge", "/ad/%s.json", Expect::NoImages},
    {"ImageHugeChunked", true, "", "hugechunked", "/ad/%s.json", Expect::NoImages},
};

// Test names and failures show the case by its name.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

std::string FeedUrl(int port, const char* pathPattern, const char* feed) {
  char path[256];
  std::snprintf(path, sizeof path, pathPattern, feed);
  return "http://127.0.0.1:" + std::to_string(port) + path;
}

class PromoFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(PromoFaultTest, FramesNeverWaitTheSetStaysIncompleteAndOnlyTheCacheIsWritten) {
  const FaultCase& c = GetParam();
  if (!fs::exists(PromoServerProcess::Binary())) GTEST_SKIP() << "promo-server is not built";
  const fs::path dir = fltest::MakeTempDir("promo-fault");
  const fs::path root = dir / "root", player = dir / "player";
  fs::copy(fs::path(FLIPLINE_SOURCE_DATA_DIR) / "promo", root, fs::copy_options::recursive);
  // Files of the player's own that must come through untouched.
  fs::create_directories(player / "keep");
  std::ofstream(player / "notes.txt") << "the player's own file\n";
  std::ofstream(player / "keep" / "racer_main.png") << "not a banner\n";

  PromoServerProcess images(root, c.imageFault);
  ASSERT_GT(images.Port(), 0);
  // The feeds name the picture server's port; the servers read files per request.
  for (const char* feed : {"1.json", "2.json"}) {
    std::string text = ReadText(root / "ad" / feed);
    for (std::size_t at; (at = text.find("127.0.0.1:8642")) != std::string::npos;)
      text.replace(at, 14, "127.0.0.1:" + std::to_string(images.Port()));
    std::ofstream(root / "ad" / feed, std::ios::binary | std::ios::trunc) << text;
  }
  std::optional<PromoServerProcess> feeds;
  int feedPort = FreePort();  // nothing listens there unless the feed server takes a port
  if (c.feedServer) {
    feeds.emplace(root, c.feedFault);
    feedPort = feeds->Port();
    ASSERT_GT(feedPort, 0);
  }

  const auto before = Snapshot(player);
  Clock::duration longestFrame{};
  int frames = 0;
  bool mainReady = false, backscreenReady = false;
  std::vector<fl::TexturePtr> textures;
  std::size_t chosen = 0;
  int tasksWhileFeedsHeld = -1, tasksWhilePicturesHeld = -1, picturesWhileHeld = -1;
  const auto start = Clock::now();
  JarLoader::ResetClassState();
  {
    fl::RuntimeOptions options;
    options.gameDataDir = FLIPLINE_SOURCE_DATA_DIR;
    options.playerDir = player;
    fl::Runtime rt(options);
    rt.Log().SetPrintLevel(fl::LogLevel::Off);
    RegisterGameComponents(rt.Registry());
    fl::AddWebModule(rt);
    fl::AddAndroidBridgeModule(rt, std::make_unique<fl::FakeAndroidBridge>(JarLoader::kPackageListerClass));
    fl::LinkHandler::AddTo(rt, /*headless=*/true);

    ZPX_Manager* m = nullptr;
    // The frame time is kept for the printout only: it tells where a slow frame came from.
    auto frame = [&] {
      const auto t0 = Clock::now();
      rt.Frame(1.0 / 60.0);
      longestFrame = std::max(longestFrame, Clock::now() - t0);
      ++frames;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    };
    // Neither server answers anything until it is let go.
    images.Pause();
    if (feeds) feeds->Pause();
    m = rt.Instantiate("PromoManager")->GetComponent<ZPX_Manager>();
    ASSERT_NE(m, nullptr);
    m->ZPX_AdURL = FeedUrl(feedPort, c.feedPath, "1");
    m->ZPX_AdURL_Backscreen = FeedUrl(feedPort, c.feedPath, "2");
    if (feeds) {
      for (int i = 0; i < kHeldFrames; ++i) frame();
      tasksWhileFeedsHeld = static_cast<int>(rt.RunningTaskCount());
      feeds->Resume();
    }
    // Once a set has chosen its banners, its pictures are asked of the held picture server.
    if (c.expect != Expect::NoSet) {
      while (m->Main_BannerImageURLs.empty() && m->Backscreen_BannerImageURLs.empty() &&
             rt.RunningTaskCount() > 0 && Clock::now() - start < kLongestRun)
        frame();
      for (int i = 0; i < kHeldFrames; ++i) frame();
      tasksWhilePicturesHeld = static_cast<int>(rt.RunningTaskCount());
      picturesWhileHeld = 0;
      for (const auto* set : {&m->Main_BannerTextures, &m->Backscreen_BannerTextures})
        for (const auto& t : *set) picturesWhileHeld += t && !t->IsEmpty();
    }
    images.Resume();
    // Until every loading task has ended: a set whose feed failed ends without becoming ready.
    frame();
    while (rt.RunningTaskCount() > 0 && Clock::now() - start < kLongestRun) frame();
    EXPECT_EQ(rt.RunningTaskCount(), 0u) << "the loading did not end within " << kLongestRun.count() << " s";
    for (int i = 0; i < 3; ++i) frame();
    mainReady = m->Main_ZPXReady();
    backscreenReady = m->Backscreen_ZPXReady();
    chosen = m->Main_BannerURLs.size() + m->Backscreen_BannerURLs.size();
    textures = m->Main_BannerTextures;
    textures.insert(textures.end(), m->Backscreen_BannerTextures.begin(), m->Backscreen_BannerTextures.end());
  }
  JarLoader::ResetClassState();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const double longestMs = std::chrono::duration<double, std::milli>(longestFrame).count();
  std::printf("promo fault %s: %d frames in %.1f s, longest frame %.1f ms\n", c.name, frames, seconds,
              longestMs);
  RecordProperty("longest_frame_ms", std::to_string(longestMs));

  // The frames went on while no answer could come: the loading was still under way after them.
  if (feeds) {
    EXPECT_GT(tasksWhileFeedsHeld, 0) << "a frame waited for the held feed server";
  }
  if (c.expect != Expect::NoSet) {
    EXPECT_GT(tasksWhilePicturesHeld, 0) << "a frame waited for the held picture server";
    EXPECT_EQ(picturesWhileHeld, 0) << "a picture arrived from a server that could not send one";
  }
  const auto cached = [&] {
    std::vector<std::string> files;
    const fs::path cache = BannerCache::Folder(player);
    if (fs::exists(cache))
      for (const auto& e : fs::directory_iterator(cache)) files.push_back(e.path().filename().string());
    return files;
  }();
  switch (c.expect) {
    case Expect::Complete:
      EXPECT_TRUE(mainReady && backscreenReady);
      EXPECT_EQ(textures.size(), 6u);
      for (const auto& t : textures) EXPECT_TRUE(t && !t->IsEmpty());
      EXPECT_EQ(cached.size(), 6u);  // the control case: the checks below can see a write
      break;
    case Expect::NoSet:
      EXPECT_FALSE(mainReady);
      EXPECT_FALSE(backscreenReady);
      EXPECT_EQ(chosen, 0u);
      EXPECT_TRUE(textures.empty());
      EXPECT_TRUE(cached.empty());
      break;
    case Expect::NoImages:
      EXPECT_TRUE(mainReady && backscreenReady);
      EXPECT_EQ(textures.size(), 6u);
      for (const auto& t : textures) EXPECT_TRUE(t && t->IsEmpty()) << "a picture got through";
      EXPECT_TRUE(cached.empty()) << "a failed picture was written to the cache";
      break;
  }

  // Outside the banner cache the player's folder is as it was.
  const std::string cacheName = BannerCache::Folder(player).filename().string();
  auto outsideCache = [&](std::map<std::string, std::string> files) {
    std::erase_if(
        files, [&](const auto& f) { return f.first == cacheName || f.first.rfind(cacheName + "/", 0) == 0; });
    return files;
  };
  const auto after = Snapshot(player);
  EXPECT_EQ(outsideCache(after), outsideCache(before));
  for (const auto& [name, contents] : after)
    EXPECT_TRUE(before.count(name) || name == cacheName || name.rfind(cacheName + "/", 0) == 0)
        << "written: " << name;
  std::vector<std::string> top;
  for (const auto& e : fs::directory_iterator(dir)) top.push_back(e.path().filename().string());
  std::sort(top.begin(), top.end());
  EXPECT_EQ(top, (std::vector<std::string>{"player", "root"}));

  feeds.reset();
  std::error_code ec;
  fs::remove_all(dir, ec);
}

INSTANTIATE_TEST_SUITE_P(Faults, PromoFaultTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
