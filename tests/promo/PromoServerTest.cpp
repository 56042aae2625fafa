// The sample promotion content and the development promotion server that serves it: the feeds
// follow the feed rules and name pictures that exist; the server serves the folder and nothing
// outside it, injects its faults, logs each request and stops on SIGTERM.

#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>

#include "platform/render/ImageDecoder.h"
#include "promo/BannerSelection.h"
#include "promo/CrossOriginCheck.h"
#include "promo/PromoFeed.h"
#include "promo/ZPX_Manager.h"
#include "support/PromoServerProcess.h"
#include "support/TestRuntime.h"

namespace {

using fltest::PromoServerProcess;
using fltest::ReadText;

namespace fs = std::filesystem;
// The tests share this folder in two ways. The sample content test reads its files straight from
// disk and runs them through the game's own feed reader, image decoder and banner selection, so it
// needs no server. The server tests start promo-server processes on the same folder and compare
// what arrives over HTTP with the bytes on disk, and they are skipped when that program is not
// built. A fault is given to a process when it starts, so a test that needs several faults starts
// one process for each.
const fs::path kPromo = fs::path(FLIPLINE_SOURCE_DATA_DIR) / "promo";

TEST(SamplePromoContentTest, FeedsFollowTheRulesAndNameTheirPictures) {
  for (const auto& [feedName, width, height] :
       {std::tuple{"1.json", 512, 128}, std::tuple{"2.json", 256, 256}}) {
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
      // Searching back from position 0 can only match at the start, so this is a starts-with test.
      // It has to stop the test on failure, because the next line cuts off exactly these 22
      // characters to leave a path such as "img/racer_main.png".
      ASSERT_EQ(image.identity.rfind(prefix, 0), 0u) << e.imgurl;
      const std::string bytes = ReadText(kPromo / image.identity.substr(prefix.size()));
      // Decoded under the banner limits of the promotion manager, so a sample picture that exceeds
      // them fails here.
      const fl::DecodedImage decoded = fl::ImageDecoder::Decode(
          reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), ZPX_Manager::kBannerCaps);
      ASSERT_TRUE(decoded.Ok()) << e.imgurl << ": " << decoded.error;
      EXPECT_EQ(decoded.texture->Width(), width);
      EXPECT_EQ(decoded.texture->Height(), height);
    }
    EXPECT_GE(screens.size(), 3u);
    // Each feed needs an entry for this game and one for the installed game, otherwise the
    // selection below would have nothing to leave out.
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
    // The screens were counted before any entry was left out, so this also needs each screen to
    // keep an eligible entry once this game and the installed one are gone.
    EXPECT_EQ(chosen.bannerURLs.size(), screens.size());
  }
}

TEST(PromoServerTest, ServesTheFolderRefusesWaysOutLogsAndStops) {
  if (!fs::exists(PromoServerProcess::Binary())) GTEST_SKIP() << "promo-server is not built";
  PromoServerProcess server(kPromo, "");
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
  // Three spellings of the same climb out of the folder: an encoded slash, encoded dots and
  // backslashes. Two steps up from img or ad lead to build.json beside the promo folder. The
  // expected 403 tells a refusal apart from the 404 of a file that is merely absent.
  for (const char* outside :
       {"/img/..%2F..%2Fbuild.json", "/ad/%2e%2e/%2e%2e/build.json", "/img/..\\..\\build.json"}) {
    const auto refused = client.Get(outside);
    ASSERT_TRUE(refused) << outside;
    EXPECT_EQ(refused->status, 403) << outside;
  }
  const auto missing = client.Get("/img/none.png");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404);

  // The server is stopped before its log is read, since the last line expected below is the one
  // about stopping.
  EXPECT_EQ(server.Stop(), 0);
  // One line a request. Each request came on a connection of its own and the server's threads
  // write their line once the answer is out, so two lines may come in either order.
  ASSERT_GE(server.Lines().size(), 6u);
  // Leaves out the closing line, which is checked separately. The size check above keeps end() - 1
  // valid; a full log has seven lines, six requests and the stop.
  std::vector<std::string> requests(server.Lines().begin(), server.Lines().end() - 1);
  std::sort(requests.begin(), requests.end());
  std::vector<std::string> expected = {
      "GET /ad/1.json 200",           "GET /img/racer_main.png 200",     "GET /img/../../build.json 403",
      "GET /ad/../../build.json 403", "GET /img/..\\..\\build.json 403", "GET /img/none.png 404"};
  // With both lists sorted the order no longer matters, but a missing, extra or repeated request
  // still fails the comparison.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(requests, expected);
  EXPECT_EQ(server.Lines().back(), "promo-server: stopped");
}

TEST(PromoServerTest, AnswersPagesOfOtherOrigins) {
  if (!fs::exists(PromoServerProcess::Binary())) GTEST_SKIP() << "promo-server is not built";
  PromoServerProcess server(kPromo, "");
  ASSERT_GT(server.Port(), 0);
  fltest::ExpectOpenToOtherOrigins(server.Port());
  // An injected error still lets the page read its status.
  PromoServerProcess failing(kPromo, "error");
  httplib::Client client("127.0.0.1", failing.Port());
  // The Origin header names another host and port than the server's, as a browser would send it
  // for a page served elsewhere.
  const auto r = client.Get("/ad/1.json", {{"Origin", "http://game.example:8080"}});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 500);
  EXPECT_EQ(r->get_header_value("Access-Control-Allow-Origin"), "*");
}

TEST(PromoServerTest, FaultsBreakResponsesTheWayTheyAreNamed) {
  if (!fs::exists(PromoServerProcess::Binary())) GTEST_SKIP() << "promo-server is not built";
  const std::string feedText = ReadText(kPromo / "ad" / "1.json");
  const std::string imageBytes = ReadText(kPromo / "img" / "racer_main.png");
  auto decodes = [](const std::string& bytes) {
    return fl::ImageDecoder::Decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()).Ok();
  };
  {
    PromoServerProcess server(kPromo, "error");
    httplib::Client client("127.0.0.1", server.Port());
    const auto r = client.Get("/ad/1.json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 500);
  }
  {
    PromoServerProcess server(kPromo, "invalid");
    httplib::Client client("127.0.0.1", server.Port());
    const auto feed = client.Get("/ad/1.json");
    ASSERT_TRUE(feed);
    EXPECT_EQ(feed->status, 200);
    // The status is still 200, so only parsing the body reveals this fault.
    EXPECT_FALSE(fl::JsonNode::Parse(feed->body).IsValid());
    const auto image = client.Get("/img/racer_main.png");
    // The fault touches feeds only; pictures arrive byte for byte.
    EXPECT_EQ(image->body, imageBytes);
  }
  {
    PromoServerProcess server(kPromo, "notimage");
    httplib::Client client("127.0.0.1", server.Port());
    const auto image = client.Get("/img/racer_main.png");
    ASSERT_TRUE(image);
    // The length matches the real picture, so a size check could not notice the fault and only
    // decoding does.
    EXPECT_EQ(image->body.size(), imageBytes.size());
    EXPECT_FALSE(decodes(image->body));
    EXPECT_EQ(client.Get("/ad/1.json")->body, feedText);
  }
  {
    PromoServerProcess server(kPromo, "truncated");
    httplib::Client client("127.0.0.1", server.Port());
    const auto image = client.Get("/img/racer_main.png");
    // A body that breaks off may reach the client as a failed request or as a short body, and
    // either counts as truncated.
    EXPECT_TRUE(!image || image->body.size() < imageBytes.size());
  }
  {
    // Only the content is compared, not the time taken, so the test does not depend on the speed
    // of the machine.
    PromoServerProcess server(kPromo, "slow");
    httplib::Client client("127.0.0.1", server.Port());
    const auto feed = client.Get("/ad/1.json");
    ASSERT_TRUE(feed);
    EXPECT_EQ(feed->body, feedText);  // slow, but whole
  }
}

}  // namespace
