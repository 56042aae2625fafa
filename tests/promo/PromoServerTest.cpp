// The sample promotion content and the development promotion server that serves it: the feeds
// follow the feed rules and name pictures that exist; the server serves the folder and nothing
// outside it, injects its faults, logs each request and stops on SIGTERM.

#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>

#include "platform/ImageDecoder.h"
#include "promo/BannerSelection.h"
#include "promo/PromoFeed.h"
#include "promo/ZPX_Manager.h"
#include "support/TestRuntime.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
const fs::path kPromo = fs::path(FLIPLINE_SOURCE_DATA_DIR) / "promo";

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(SamplePromoContentTest, FeedsFollowTheRulesAndNameTheirPictures) {
  for (const auto& [feedName, width, height] : {std::tuple{"1.json", 512, 128}, std::tuple{"2.json", 256, 256}}) {
    SCOPED_TRACE(feedName);
    const fl::JsonNode feed = fl::JsonNode::Parse(ReadText(kPromo / "ad" / feedName));
    ASSERT_TRUE(feed.IsValid());
    const auto entries = PromoFeed::ReadEntries(feed, nullptr);
    ASSERT_TRUE(entries);
    EXPECT_GE(entries->size(), 8u);
    std::set<int> screens;
    bool ownGame = false, installed = false;
    for (const PromoEntry& e : *entries) {
      screens.insert(e.screen);
      ownGame = ownGame || e.adurl.find(ZPX_Manager::kDefaultBundleID) != std::string::npos;
      installed = installed || e.adurl.find("com.fliplinestudio.hopper") != std::string::npos;
      const ImageUrl image = PromoFeed::SplitImageUrl(e.imgurl);
      EXPECT_GT(image.stamp, 0) << e.imgurl;
      const std::string prefix = "http://127.0.0.1:8642/";
      ASSERT_EQ(image.identity.rfind(prefix, 0), 0u) << e.imgurl;
      const std::string bytes = ReadText(kPromo / image.identity.substr(prefix.size()));
      const fl::DecodedImage decoded = fl::ImageDecoder::Decode(
          reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), ZPX_Manager::kBannerCaps);
      ASSERT_TRUE(decoded.Ok()) << e.imgurl << ": " << decoded.error;
      EXPECT_EQ(decoded.texture->Width(), width);
      EXPECT_EQ(decoded.texture->Height(), height);
    }
    EXPECT_GE(screens.size(), 3u);
    EXPECT_TRUE(ownGame);
    EXPECT_TRUE(installed);

    // Served highest screen first, so the main banners get one banner per screen, in order.
    fltest::TestRuntime t;
    BannerSelection::MainSettings settings;
    settings.bundleId = ZPX_Manager::kDefaultBundleID;
    settings.installed = {"com.fliplinestudio.hopper"};
    const auto reversed = PromoFeed::Reversed(feed, nullptr);
    ASSERT_TRUE(reversed);
    const auto chosen = BannerSelection::SelectMain(*PromoFeed::ReadEntries(*reversed, nullptr), {}, settings,
                                                    t->Store(), [](const std::string&) {});
    ASSERT_EQ(chosen.outcome, SelectionOutcome::Chosen) << chosen.why;
    EXPECT_EQ(chosen.bannerURLs.size(), screens.size());
  }
}

// promo-server started from the build tree, with its stdout read through a pipe.
class PromoServerProcess {
 public:
  static fs::path Binary() { return fs::path(FLIPLINE_BINARY).parent_path() / "tools" / "promo-server" / "promo-server"; }

  explicit PromoServerProcess(const std::string& fault) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const std::string binary = Binary().string(), root = kPromo.string();
    std::vector<const char*> argv = {binary.c_str(), "--root", root.c_str(), "--port", "0"};
    if (!fault.empty()) {
      argv.push_back("--fault");
      argv.push_back(fault.c_str());
    }
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, binary.c_str(), &actions, nullptr, const_cast<char* const*>(argv.data()), environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    out_ = ::fdopen(fds[0], "r");
    // "promo-server: serving DIR on http://127.0.0.1:PORT/"
    const std::string first = Line();
    const std::size_t at = first.rfind(':');
    if (at != std::string::npos) port_ = std::atoi(first.c_str() + at + 1);
  }
  ~PromoServerProcess() {
    Stop();
    if (out_) std::fclose(out_);
  }
  int Port() const { return port_; }
  // SIGTERM, then the exit status; the access log lines it wrote until then.
  int Stop() {
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = 0;
    for (std::string line = Line(); !line.empty(); line = Line()) lines_.push_back(line);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::string Line() {
    char buffer[4096];
    if (!out_ || !std::fgets(buffer, sizeof buffer, out_)) return {};
    std::string s(buffer);
    if (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
  }
  pid_t pid_ = 0;
  FILE* out_ = nullptr;
  int port_ = 0;
  std::vector<std::string> lines_;
};

TEST(PromoServerTest, ServesTheFolderRefusesWaysOutLogsAndStops) {
  if (!fs::exists(PromoServerProcess::Binary())) GTEST_SKIP() << "promo-server is not built";
  PromoServerProcess server("");
  ASSERT_GT(server.Port(), 0);
  httplib::Client client("127.0.0.1", server.Port());
  const auto feed = client.Get("/ad/1.json");
  ASSERT_TRUE(feed);
  EXPECT_EQ(feed->status, 200);
  EXPECT_EQ(feed->body, ReadText(kPromo / "ad" / "1.json"));
  EXPECT_EQ(feed->get_header_value("Content-Type"), "application/json");
  const auto image = client.Get("/img/racer_main.png");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->status, 200);
  EXPECT_EQ(image->get_header_value("Content-Type"), "image/png");
  EXPECT_EQ(image->body, ReadText(kPromo / "img" / "racer_main.png"));
  for (const char* outside : {"/img/..%2F..%2Fbuild.json", "/ad/%2e%2e/%2e%2e/build.json", "/img/..\\..\\build.json"}) {
    const auto refused = client.Get(outside);
    ASSERT_TRUE(refused) << outside;
    EXPECT_EQ(refused->status, 403) << outside;
  }
  const auto missing = client.Get("/img/none.png");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404);

  EXPECT_EQ(server.Stop(), 0);
  const std::vector<std::string> expected = {"GET /ad/1.json 200", "GET /img/racer_main.png 200"};
  ASSERT_GE(server.Lines().size(), 6u);
  EXPECT_EQ(server.Lines()[0], expected[0]);
  EXPECT_EQ(server.Lines()[1], expected[1]);
  EXPECT_EQ(server.Lines()[2], "GET /img/../../build.json 403");
  EXPECT_EQ(server.Lines().back(), "promo-server: stopped");
}

TEST(PromoServerTest, FaultsBreakResponsesTheWayTheyAreNamed) {
  if (!fs::exists(PromoServerProcess::Binary())) GTEST_SKIP() << "promo-server is not built";
  const std::string feedText = ReadText(kPromo / "ad" / "1.json");
  const std::string imageBytes = ReadText(kPromo / "img" / "racer_main.png");
  auto decodes = [](const std::string& bytes) {
    return fl::ImageDecoder::Decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()).Ok();
  };
  {
    PromoServerProcess server("error");
    httplib::Client client("127.0.0.1", server.Port());
    const auto r = client.Get("/ad/1.json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 500);
  }
  {
    PromoServerProcess server("invalid");
    httplib::Client client("127.0.0.1", server.Port());
    const auto feed = client.Get("/ad/1.json");
    ASSERT_TRUE(feed);
    EXPECT_EQ(feed->status, 200);
    EXPECT_FALSE(fl::JsonNode::Parse(feed->body).IsValid());
    const auto image = client.Get("/img/racer_main.png");
    EXPECT_EQ(image->body, imageBytes);
  }
  {
    PromoServerProcess server("notimage");
    httplib::Client client("127.0.0.1", server.Port());
    const auto image = client.Get("/img/racer_main.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->body.size(), imageBytes.size());
    EXPECT_FALSE(decodes(image->body));
    EXPECT_EQ(client.Get("/ad/1.json")->body, feedText);
  }
  {
    PromoServerProcess server("truncated");
    httplib::Client client("127.0.0.1", server.Port());
    const auto image = client.Get("/img/racer_main.png");
    EXPECT_TRUE(!image || image->body.size() < imageBytes.size());
  }
  {
    PromoServerProcess server("slow");
    httplib::Client client("127.0.0.1", server.Port());
    const auto feed = client.Get("/ad/1.json");
    ASSERT_TRUE(feed);
    EXPECT_EQ(feed->body, feedText);  // slow, but whole
  }
}

}  // namespace
