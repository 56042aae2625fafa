// Picture requests: the body of a web or file request decoded into a texture, or a failed
// request with the reason when the transfer fails or the bytes are not an acceptable picture.

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <thread>

#include "platform/net/ImageRequest.h"
#include "platform/net/WebClient.h"
#include "platform/render/EncodedImages.h"
#include "platform/store/LocalFiles.h"
#include "support/ListenInBackground.h"
#include "support/EngineTestRuntime.h"

namespace {

class ImageRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_.Get("/ok.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(fltest::AsString(fltest::PngBytes(20, 10)), "image/png");
    });
    server_.Get("/garbage.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(300, 'x'), "image/png");
    });
    server_.Get("/huge.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(fltest::AsString(fltest::PngHeaderDeclaring(100000, 100000)), "image/png");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = fltest::ListenInBackground(server_);
  }
  void TearDown() override {
    owned_.reset();  // its open connections would keep the server waiting
    server_.stop();
    if (thread_.joinable()) thread_.join();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  std::shared_ptr<fl::ImageRequest> Finish(std::shared_ptr<fl::ImageRequest> r) {
    for (int i = 0; i < 5000 && !r->IsDone(); ++i) {
      client_.Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(r->IsDone());
    return r;
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::unique_ptr<fl::WebClient> owned_ = std::make_unique<fl::WebClient>();
  fl::WebClient& client_ = *owned_;
  std::filesystem::path dir_ = fltest::MakeTempDir("imagerequest");
};

TEST_F(ImageRequestTest, WebAndFilePicturesDecode) {
  auto web = Finish(fl::ImageRequest::Get(client_, Url("/ok.png")));
  ASSERT_FALSE(web->Failed()) << web->Error();
  ASSERT_TRUE(web->Image());
  EXPECT_EQ(web->Image()->Width(), 20);
  EXPECT_EQ(web->Image()->Height(), 10);
  EXPECT_EQ(web->Bytes(), fltest::PngBytes(20, 10));

  // A file whose name needs escaping in a URL is read back through FileUrl.
  const auto file = dir_ / "a b%23_1.png";
  ASSERT_FALSE(fl::LocalFiles::WriteAllBytes(file, fltest::PngBytes(8, 4)));
  auto local = Finish(fl::ImageRequest::Get(client_, fl::WebClient::FileUrl(file.string())));
  ASSERT_FALSE(local->Failed()) << local->Error();
  EXPECT_EQ(local->Image()->Width(), 8);
}

TEST_F(ImageRequestTest, FailuresCarryTheirReason) {
  struct Case {
    const char* name;
    std::shared_ptr<fl::ImageRequest> request;
    std::string errorStart;
  };
  std::vector<Case> cases;
  cases.push_back(
      {"not a picture", fl::ImageRequest::Get(client_, Url("/garbage.png")), "not a PNG or JPEG image"});
  cases.push_back({"declared too large", fl::ImageRequest::Get(client_, Url("/huge.png")),
                   "image of 100000 x 100000 pixels is over the limit"});
  cases.push_back({"missing", fl::ImageRequest::Get(client_, Url("/none.png")), "HTTP 404"});
  cases.push_back({"over the byte cap",
                   fl::ImageRequest::Get(client_, Url("/ok.png"), fl::ImageCaps{2048, 2048, 16}),
                   "body larger than 16 bytes"});
  cases.push_back(
      {"refused", fl::ImageRequest::Refused("file:///etc/passwd", "not a web URL"), "not a web URL"});
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Finish(c.request);
    EXPECT_TRUE(c.request->Failed());
    EXPECT_EQ(c.request->Image(), nullptr);
    EXPECT_EQ(c.request->Error().rfind(c.errorStart, 0), 0u) << c.request->Error();
  }
}

}  // namespace
