// The promotion banners against a real static web server (nginx) serving a copy of the game's
// sample promotion content: the first run downloads every banner once, the refresh takes them
// from memory, and a second run on the same player folder reads them all from its cache files.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "game/GameComponents.h"
#include "platform/net/LinkHandler.h"
#include "platform/net/WebModule.h"
#include "platform/services/AndroidBridgeModule.h"
#include "platform/services/FakeAndroidBridge.h"
#include "promo/CrossOriginCheck.h"
#include "promo/JarLoader.h"
#include "promo/ZPX_Manager.h"
#include "support/PromoServerProcess.h"
#include "support/TestRuntime.h"

namespace {

using fltest::Accepts;
using fltest::FreePort;
using fltest::ReadText;

namespace fs = std::filesystem;

const char* NginxBinary() {
  for (const char* p : {"/usr/sbin/nginx", "/usr/bin/nginx", "/usr/local/sbin/nginx"})
    if (::access(p, X_OK) == 0) return p;
  return nullptr;
}

// nginx in the foreground, as this user, serving a copy of data/promo whose feeds name its port.
class Nginx {
 public:
  Nginx(const char* binary, const fs::path& dir) : dir_(dir), port_(FreePort()) {
    fs::copy(fs::path(FLIPLINE_SOURCE_DATA_DIR) / "promo", dir_ / "root", fs::copy_options::recursive);
    for (const auto& e : fs::directory_iterator(dir_ / "root" / "ad")) {
      std::string text = ReadText(e.path());
      for (std::size_t at; (at = text.find("127.0.0.1:8642")) != std::string::npos;)
        text.replace(at, 14, "127.0.0.1:" + std::to_string(port_));
      std::ofstream(e.path(), std::ios::binary | std::ios::trunc) << text;
    }
    const std::string d = dir_.string();
    std::ofstream(dir_ / "nginx.conf")
        << "worker_processes 1;\nerror_log " << d << "/error.log;\npid " << d
        << "/nginx.pid;\nevents { worker_connections 64; }\nhttp {\n"
        << "  access_log " << d << "/access.log;\n"
        << "  client_body_temp_path " << d << "/body;\n  proxy_temp_path " << d
        << "/proxy;\n  fastcgi_temp_path " << d << "/fastcgi;\n  uwsgi_temp_path " << d
        << "/uwsgi;\n  scgi_temp_path " << d << "/scgi;\n"
        << "  types { application/json json; image/png png; }\n"
        << "  server {\n    listen 127.0.0.1:" << port_ << ";\n    root " << d
        << "/root;\n"
        // Open to pages of any origin, as the promotion server is; "always" puts the header on
        // error answers too, and a preflight is answered without a body.
        << "    location / {\n"
        << "      add_header Access-Control-Allow-Origin * always;\n"
        << "      if ($request_method = OPTIONS) {\n"
        << "        add_header Access-Control-Allow-Origin * always;\n"
        << "        add_header Access-Control-Allow-Methods \"GET, HEAD, OPTIONS\" always;\n"
        << "        add_header Access-Control-Allow-Headers * always;\n"
        << "        add_header Access-Control-Max-Age 600 always;\n"
        << "        return 204;\n      }\n    }\n  }\n}\n";
    const std::string conf = (dir_ / "nginx.conf").string();
    const char* argv[] = {binary, "-p", d.c_str(), "-c", conf.c_str(), "-g", "daemon off;", nullptr};
    if (posix_spawn(&pid_, binary, nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) pid_ = 0;
    for (int i = 0; pid_ && i < 500 && !Accepts(port_); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ~Nginx() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
  }
  bool Running() const { return pid_ > 0 && Accepts(port_); }
  int Port() const { return port_; }
  std::string FeedUrl(const std::string& name) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/ad/" + name;
  }
  // Requests in the access log whose path starts with prefix.
  int Requests(const std::string& prefix) const {
    std::istringstream log(ReadText(dir_ / "access.log"));
    int n = 0;
    for (std::string line; std::getline(log, line);)
      if (line.find("\"GET " + prefix) != std::string::npos) ++n;
    return n;
  }
  std::string ErrorLog() const { return ReadText(dir_ / "error.log"); }

 private:
  fs::path dir_;
  int port_;
  pid_t pid_ = 0;
};

// The game's runtime on a given player folder, with the web module and a device on which one of
// the maker's games is installed.
struct GameRun {
  explicit GameRun(const fs::path& player) : rt(Options(player)) {
    rt.Log().SetPrintLevel(fl::LogLevel::Off);
    RegisterGameComponents(rt.Registry());
    fl::AddWebModule(rt);
    auto bridge = std::make_unique<fl::FakeAndroidBridge>(JarLoader::kPackageListerClass);
    bridge->installedPackages = {"com.fliplinestudio.hopper"};
    fl::AddAndroidBridgeModule(rt, std::move(bridge));
    fl::LinkHandler::AddTo(rt, true);
  }
  static fl::RuntimeOptions Options(const fs::path& player) {
    fl::RuntimeOptions o;
    o.gameDataDir = FLIPLINE_SOURCE_DATA_DIR;
    o.playerDir = player;
    return o;
  }
  ZPX_Manager& Manager(const Nginx& server) {
    fl::SceneObject* o = rt.Instantiate("PromoManager");
    auto* m = o->GetComponent<ZPX_Manager>();
    m->ZPX_AdURL = server.FeedUrl("1.json");
    m->ZPX_AdURL_Backscreen = server.FeedUrl("2.json");
    return *m;
  }
  bool FramesUntil(const std::function<bool()>& test) {
    for (int i = 0; i < 3000; ++i) {
      if (test()) return true;
      rt.Frame(1.0 / 60.0);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return test();
  }
  fl::Runtime rt;
};

bool BothReady(const ZPX_Manager& m) { return m.Main_ZPXReady() && m.Backscreen_ZPXReady(); }

void ExpectAllImages(const ZPX_Manager& m) {
  ASSERT_EQ(m.Main_BannerTextures.size(), 3u);
  for (const auto& t : m.Main_BannerTextures) {
    ASSERT_TRUE(t && !t->IsEmpty());
    EXPECT_EQ(t->Width(), 512);
    EXPECT_EQ(t->Height(), 128);
  }
  ASSERT_EQ(m.Backscreen_BannerTextures.size(), 3u);
  for (const auto& t : m.Backscreen_BannerTextures) {
    ASSERT_TRUE(t && !t->IsEmpty());
    EXPECT_EQ(t->Width(), 256);
  }
  for (const auto& link : m.Main_BannerURLs) {
    EXPECT_EQ(link.find(ZPX_Manager::kDefaultBundleID), std::string::npos);  // never this game itself
    EXPECT_EQ(link.find("com.fliplinestudio.hopper"), std::string::npos);    // installed
  }
}

TEST(PromoEndToEndTest, TheStaticServerAnswersPagesOfOtherOrigins) {
  const char* binary = NginxBinary();
  if (!binary) GTEST_SKIP() << "nginx is not installed";
  const fs::path dir = fltest::MakeTempDir("promo-cors");
  Nginx server(binary, dir);
  ASSERT_TRUE(server.Running()) << server.ErrorLog();
  fltest::ExpectOpenToOtherOrigins(server.Port());
}

TEST(PromoEndToEndTest, BannersComeFromTheServerOnceAndFromTheCacheFilesAfterARestart) {
  const char* binary = NginxBinary();
  if (!binary) GTEST_SKIP() << "nginx is not installed";
  const fs::path dir = fltest::MakeTempDir("promo-e2e");
  const fs::path player = dir / "player";
  fs::create_directories(player);
  {
    Nginx server(binary, dir);
    ASSERT_TRUE(server.Running()) << server.ErrorLog();
    JarLoader::ResetClassState();
    int imagesAfterFirstRun = 0;
    {
      GameRun run(player);
      ZPX_Manager& m = run.Manager(server);
      ASSERT_TRUE(run.FramesUntil([&] { return BothReady(m); }));
      ExpectAllImages(m);
      EXPECT_EQ(server.Requests("/img/"), 6);
      EXPECT_EQ(server.Requests("/ad/"), 2);

      // Refreshes rotate the main banners and draw new backscreen tiles; each image is fetched
      // the first time it is chosen and never again. Six main banners and seven tiles are
      // eligible (this game and the installed one are left out).
      for (int i = 0; i < 80 && m.CachedURLs.size() < 13; ++i) {
        m.ResetMainBanners();
        m.ResetBackscreenBanners();
        ASSERT_TRUE(run.FramesUntil([&] { return BothReady(m); }));
        ExpectAllImages(m);
      }
      ASSERT_EQ(m.CachedURLs.size(), 13u);
      imagesAfterFirstRun = server.Requests("/img/");
      EXPECT_EQ(imagesAfterFirstRun, 13);
      EXPECT_EQ(server.Requests("/ad/"), 2);
      m.ResetMainBanners();
      m.ResetBackscreenBanners();
      ASSERT_TRUE(run.FramesUntil([&] { return BothReady(m); }));
      EXPECT_EQ(server.Requests("/img/"), imagesAfterFirstRun);
    }
    JarLoader::ResetClassState();
    {
      GameRun again(player);
      ZPX_Manager& m = again.Manager(server);
      ASSERT_TRUE(again.FramesUntil([&] { return BothReady(m); }));
      ExpectAllImages(m);
      EXPECT_EQ(server.Requests("/ad/"), 4);
      EXPECT_EQ(server.Requests("/img/"), imagesAfterFirstRun);  // not one image request
    }
    JarLoader::ResetClassState();
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
