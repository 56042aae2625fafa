#pragma once
// A promotion manager in a test runtime against a promotion server on this machine that serves
// the feed at /ad/1.json and banner pictures under /img/, counting every picture request.

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "platform/net/LinkHandler.h"
#include "platform/net/WebModule.h"
#include "platform/render/EncodedImages.h"
#include "platform/services/AndroidBridgeModule.h"
#include "platform/services/FakeAndroidBridge.h"
#include "promo/BannerCache.h"
#include "promo/JarLoader.h"
#include "promo/PromoComponents.h"
#include "promo/PromoFeeds.h"
#include "promo/ZPX_Manager.h"
#include "support/ListenInBackground.h"
#include "support/TestRuntime.h"

namespace promotest {

class BannerServerFixture : public ::testing::Test {
 protected:
  struct Picture {
    std::vector<unsigned char> bytes;
    int status = 200;
  };

  void SetUp() override {
    JarLoader::ResetClassState();
    server_.Get("/ad/1.json", [this](const httplib::Request&, httplib::Response& res) {
      ++feedHits_;
      std::lock_guard lock(mutex_);
      res.status = feedStatus_;
      res.set_content(feed_, "application/json");
    });
    server_.Get("/img/(.*)", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      const std::string name = req.matches[1];
      ++hits_[name];
      ++imageHits_;
      auto it = pictures_.find(name);
      if (it == pictures_.end()) {
        if (!anyPicture_.empty()) {
          res.set_content(fltest::AsString(anyPicture_), "image/png");
          return;
        }
        res.status = 404;
        return;
      }
      res.status = it->second.status;
      res.set_content(fltest::AsString(it->second.bytes), "image/png");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = fltest::ListenInBackground(server_);

    RegisterPromoComponents(T()->Registry());
    fl::AddWebModule(T().rt());
    auto fake = std::make_unique<fl::FakeAndroidBridge>(JarLoader::kPackageListerClass);
    bridge_ = fake.get();
    fl::AddAndroidBridgeModule(T().rt(), std::move(fake));
    links_ = &fl::LinkHandler::AddTo(T().rt(), /*headless=*/true);
    ZPX_Manager::DiagnosticSink = [this](const std::string& m) { diagnostics_.push_back(m); };
  }
  void TearDown() override {
    ZPX_Manager::DiagnosticSink = nullptr;
    JarLoader::ResetClassState();
    runtime_.reset();
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }

  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string FeedUrl() const { return Base() + "/ad/1.json"; }
  std::string ImageUrl(const std::string& game, const std::string& stamp = "1500") const {
    return Base() + "/img/" + game + ".png" + (stamp.empty() ? "" : "?" + stamp);
  }

  // "1a:g1a" entries whose pictures are this server's /img/g1a.png?1500.
  std::string LocalFeed(const std::vector<std::string>& written) const {
    fl::Json slots = fl::Json::array();
    for (const auto& w : written) {
      fl::Json e = Entry(w);
      e["imgurl"] = ImageUrl(w.substr(w.find(':') + 1));
      slots.push_back(e);
    }
    return fl::Json{{"slots", slots}}.dump();
  }
  // Entries given as slot id and image URL; the game is named after the slot.
  static std::string FeedWithImages(const std::vector<std::pair<std::string, std::string>>& entries) {
    fl::Json slots = fl::Json::array();
    for (const auto& [slot, image] : entries)
      slots.push_back({{"slotid", slot}, {"adurl", Link("g" + slot)}, {"imgurl", image}});
    return fl::Json{{"slots", slots}}.dump();
  }

  void ServeFeed(std::string body, int status = 200) {
    std::lock_guard lock(mutex_);
    feed_ = std::move(body);
    feedStatus_ = status;
  }
  int FeedHits() const { return feedHits_.load(); }
  void ServePicture(const std::string& name, std::vector<unsigned char> bytes, int status = 200) {
    std::lock_guard lock(mutex_);
    pictures_[name] = Picture{std::move(bytes), status};
  }
  // Every /img/ path that has no picture of its own gets this one.
  void ServeAnyPicture(std::vector<unsigned char> bytes) {
    std::lock_guard lock(mutex_);
    anyPicture_ = std::move(bytes);
  }
  int Hits(const std::string& name) {
    std::lock_guard lock(mutex_);
    return hits_[name];
  }
  int ImageHits() const { return imageHits_.load(); }

  // settings: fields of the manager besides the feed URLs and the application ids.
  ZPX_Manager& Manager(fl::Json settings = fl::Json::object()) {
    fl::Json component = {{"type", "ZPX_Manager"},
                          {"ZPX_AdURL", FeedUrl()},
                          {"ZPX_AdURL_Backscreen", FeedUrl()},
                          {"BundleID", AppId("flipline")},
                          {"firstPackagePrefix", kAppPrefix},
                          {"secondPackagePrefix", "net.fliplinestudio."},
                          {"shuffleSeed", 5}};
    component.update(settings);
    fl::SceneObject* o = T().Build({{"name", "PromoManager"}, {"components", fl::Json::array({component})}});
    return *o->GetComponent<ZPX_Manager>();
  }
  // A manager whose backscreen set never completes (its feed is missing), for tests of the main
  // set's image loading alone.
  ZPX_Manager& MainOnlyManager(fl::Json settings = fl::Json::object()) {
    settings["ZPX_AdURL_Backscreen"] = Base() + "/ad/missing.json";
    return Manager(settings);
  }
  void Remove(ZPX_Manager& m) {
    T()->Destroy(&m.Object());
    T().Frames(1);
  }

  // Runs frames until the test holds, giving the server real time between frames.
  bool FramesUntil(const std::function<bool()>& test, int maxFrames = 1500) {
    for (int i = 0; i < maxFrames; ++i) {
      if (test()) return true;
      T().Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return test();
  }
  static bool BothReady(const ZPX_Manager& m) { return m.Main_ZPXReady() && m.Backscreen_ZPXReady(); }
  // Until every task has ended (a set whose feed failed never becomes ready).
  void Settle() {
    T().Frames(1);
    FramesUntil([this] { return T()->RunningTaskCount() == 0; });
    T().Frames(2);
  }

  std::size_t Diagnostics(const std::string& text) const {
    return static_cast<std::size_t>(std::count(diagnostics_.begin(), diagnostics_.end(), text));
  }
  std::size_t DiagnosticsStartingWith(const std::string& prefix) const {
    return static_cast<std::size_t>(
        std::count_if(diagnostics_.begin(), diagnostics_.end(),
                      [&](const std::string& d) { return d.rfind(prefix, 0) == 0; }));
  }
  // Position of the first diagnostic text starting with prefix, or -1.
  long FirstDiagnostic(const std::string& prefix) const {
    for (std::size_t i = 0; i < diagnostics_.size(); ++i)
      if (diagnostics_[i].rfind(prefix, 0) == 0) return static_cast<long>(i);
    return -1;
  }

  std::filesystem::path CacheDir() const { return BannerCache::Folder(T().PlayerDir()); }
  std::filesystem::path CacheFile(const std::string& name) const { return CacheDir() / name; }

  fltest::TestRuntime& T() const { return *runtime_; }
  // Made first and gone before the server stops, so no connection of its web client keeps the
  // server waiting.
  std::unique_ptr<fltest::TestRuntime> runtime_ = std::make_unique<fltest::TestRuntime>();
  fl::FakeAndroidBridge* bridge_ = nullptr;
  fl::LinkHandler* links_ = nullptr;
  std::vector<std::string> diagnostics_;

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::string feed_ = R"({"slots": []})";
  int feedStatus_ = 200;
  std::atomic<int> feedHits_{0};
  std::map<std::string, Picture> pictures_;
  std::vector<unsigned char> anyPicture_;
  std::map<std::string, int> hits_;
  std::atomic<int> imageHits_{0};
};

}  // namespace promotest
