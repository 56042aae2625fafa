// Picture requests: the body of a web or file request decoded into a texture, or a failed
// request with the reason when the transfer fails or the bytes are not an acceptable picture.

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <thread>

#include "platform/core/ClassBuilder.h"
#include "platform/net/ImageRequest.h"
#include "platform/net/WebClient.h"
#include "platform/net/WebModule.h"
#include "platform/render/EncodedImages.h"
#include "platform/store/LocalFiles.h"
#include "support/EngineTestRuntime.h"
#include "support/ListenInBackground.h"

namespace {

// A behaviour whose task waits for one picture, as the promotion banners do.
class PictureWaiter : public fl::Behaviour {
  FL_COMPONENT(PictureWaiter)

 public:
  static void Describe(fl::ClassBuilder<PictureWaiter>&) {}

  fl::Task Fetch(std::string url, std::shared_ptr<fl::ImageDecodeWorker> worker) {
    auto request = fl::ImageRequest::Get(Rt().Module<fl::WebModule>()->Client(), url, {}, worker);
    co_await fl::WaitFor(request);
    resumedInFrame = Rt().FrameCount();
    failed = request->Failed();
    image = request->Image();
  }

  long long resumedInFrame = -1;
  bool failed = false;
  fl::TexturePtr image;
};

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

// A held-back decode: the request has its bytes but stays running, frame after frame, until the
// worker has decoded them; the texture is then the one a decode on the game's thread makes.
TEST_F(ImageRequestTest, ARequestRunsUntilItsDecodeIsDone) {
  auto worker = std::make_shared<fl::ImageDecodeWorker>(fl::ImageDecodeWorker::Mode::Worker);
  worker->Pause();
  auto r = fl::ImageRequest::Get(client_, Url("/ok.png"), {}, worker);
  for (int i = 0; i < 5000 && worker->Waiting() == 0; ++i) {
    client_.Poll();
    EXPECT_FALSE(r->IsDone());  // the first look after the transfer hands the bytes over
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_EQ(worker->Waiting(), 1u);
  EXPECT_EQ(r->Bytes(), fltest::PngBytes(20, 10));
  for (int frame = 0; frame < 20; ++frame) {
    client_.Poll();
    EXPECT_FALSE(r->IsDone());
    EXPECT_FALSE(r->Failed());
    EXPECT_EQ(r->Image(), nullptr);
    EXPECT_EQ(r->Error(), "");
  }
  EXPECT_EQ(worker->Waiting(), 1u);  // handed over once, however often it is looked at

  worker->Resume();
  Finish(r);
  ASSERT_FALSE(r->Failed()) << r->Error();
  const fl::DecodedImage here = fl::ImageDecoder::Decode(fltest::PngBytes(20, 10));
  ASSERT_TRUE(here.Ok());
  ASSERT_TRUE(r->Image());
  EXPECT_EQ(r->Image(), r->Image());  // one texture, made once
  EXPECT_EQ(r->Image()->Width(), 20);
  EXPECT_EQ(r->Image()->Pixels(), here.texture->Pixels());
}

// Refusals come back through the worker with the reasons a decode on the game's thread gives.
TEST_F(ImageRequestTest, RefusedBodiesFailThroughEitherForm) {
  for (auto mode : {fl::ImageDecodeWorker::Mode::Worker, fl::ImageDecodeWorker::Mode::Inline}) {
    SCOPED_TRACE(mode == fl::ImageDecodeWorker::Mode::Worker ? "worker" : "inline");
    auto worker = std::make_shared<fl::ImageDecodeWorker>(mode);
    auto garbage = Finish(fl::ImageRequest::Get(client_, Url("/garbage.png"), {}, worker));
    auto huge = Finish(fl::ImageRequest::Get(client_, Url("/huge.png"), {}, worker));
    EXPECT_TRUE(garbage->Failed());
    EXPECT_EQ(garbage->Error(), fl::ImageDecoder::Decode(std::vector<unsigned char>(300, 'x')).error);
    EXPECT_TRUE(huge->Failed());
    EXPECT_EQ(huge->Error(), "image of 100000 x 100000 pixels is over the limit of 2048 x 2048");
    EXPECT_EQ(huge->Image(), nullptr);
  }
}

// A task waiting for a picture waits across the frames of its decode and resumes with the
// texture; a requester destroyed while its decode waits leaves nothing behind.
TEST_F(ImageRequestTest, AWaitingTaskResumesOnceTheDecodeIsDoneAndAGoneOneIsForgotten) {
  fltest::EngineTestRuntime t;
  fl::AddWebModule(t.rt());
  auto worker = std::make_shared<fl::ImageDecodeWorker>(fl::ImageDecodeWorker::Mode::Worker);
  worker->Pause();
  auto* kept = t->CreateObject("kept")->AddComponent<PictureWaiter>();
  kept->StartTask(kept->Fetch(Url("/ok.png"), worker));
  fl::SceneObject* goneObject = t->CreateObject("gone");
  auto* gone = goneObject->AddComponent<PictureWaiter>();
  gone->StartTask(gone->Fetch(Url("/ok.png"), worker));
  for (int i = 0; i < 5000 && worker->Waiting() < 2; ++i) {
    t.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(worker->Waiting(), 2u);  // both transfers done, both decodes held back
  t.Frames(10);
  EXPECT_EQ(kept->resumedInFrame, -1);

  t->Destroy(goneObject);
  t.Frames(1);
  const long long resumedAfter = t->FrameCount();
  worker->Resume();
  for (int i = 0; i < 5000 && kept->resumedInFrame < 0; ++i) {
    t.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_GT(kept->resumedInFrame, resumedAfter);
  EXPECT_FALSE(kept->failed);
  ASSERT_TRUE(kept->image);
  EXPECT_EQ(kept->image->Pixels(), fl::ImageDecoder::Decode(fltest::PngBytes(20, 10)).texture->Pixels());
  EXPECT_EQ(worker->Waiting(), 0u);  // the gone requester's job is not left waiting
}

}  // namespace
