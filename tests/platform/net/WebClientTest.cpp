/*
 * Runs a WebClient against a small HTTP server on the loopback address and against files in the
 * temporary directory. Nothing moves unless Poll() is called, so the tests start a request with
 * Get(), drive it through PollLikeFrames and only then read its status, error and body. Server
 * handlers run on the server's own threads and share a mutex, a flag and a condition variable with
 * the test, which can so hold an answer back and let it go. Requests that can be decided from the
 * URL or the file alone are expected to be done as soon as Get() returns. The last tests check the
 * file URL conversions in both directions without a client.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/WebClient.h"
#include "support/ListenInBackground.h"

namespace fl {
namespace {

using Clock = std::chrono::steady_clock;
using Requests = std::vector<std::shared_ptr<WebRequest>>;

// Polls the way the engine does, once a frame, until every request is done or a few seconds
// have passed. That no Poll() waits on the network is shown by PollsGoOnWhileTheServerHoldsTheAnswer.
void PollLikeFrames(WebClient& client, const Requests& requests) {
  const auto giveUp = Clock::now() + std::chrono::seconds(5);
  // An empty list counts as done, so the loop below then polls not even once.
  auto allDone = [&] {
    for (const auto& r : requests)
      if (!r->IsDone()) return false;
    return true;
  };
  // Running out of time is not reported here; callers must check IsDone() themselves before they
  // trust a result.
  while (!allDone() && Clock::now() < giveUp) {
    client.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Options with only the body cap changed; the other settings keep their defaults.
WebRequestOptions WithCap(std::size_t cap) {
  WebRequestOptions o;
  o.maxBodyBytes = cap;
  return o;
}

// The limit covers the whole request in milliseconds, so a server that accepts the connection but
// never answers still runs into it.
WebRequestOptions WithTotalTimeout(long ms) {
  WebRequestOptions o;
  o.totalTimeoutMs = ms;
  return o;
}

// Gives each test a fresh server, port and client. The handlers use the mutex, flag and condition
// variable below, which are destroyed before server_ because they are declared after it, so
// TearDown must join the server thread first.
class WebClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A kept-open connection with no new request is given up after one second, so it cannot tie up
    // a server thread for long.
    server_.set_keep_alive_timeout(1);
    server_.Get("/text", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello flipline", "text/plain");
    });
    server_.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      // The pattern's group holds the digits of the path, so /status/404 answers with status 404
      // and the same short body as any other code.
      res.status = std::stoi(req.matches[1]);
      res.set_content("nope", "text/plain");
    });
    server_.Get("/exact1k", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(1024, 'k'), "application/octet-stream");
    });
    server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(10 * 1024, 'b'), "application/octet-stream");
    });
    // No Content-Length: the cap can only be enforced while the body streams in.
    server_.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
      // The provider is called again with the offset reached so far: 0, 1024 and so on up to 9216
      // send ten chunks, and the call at 10240 ends the body.
      res.set_chunked_content_provider("application/octet-stream",
                                       [](size_t offset, httplib::DataSink& sink) {
                                         if (offset >= 10 * 1024) {
                                           sink.done();
                                           return true;
                                         }
                                         const std::string chunk(1024, 'c');
                                         // A failed write, as when the client hangs up at its cap,
                                         // returns false and ends the response early.
                                         return sink.write(chunk.data(), chunk.size());
                                       });
    });
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      // The predicate is checked before waiting, so a release that came first is not missed. The 3
      // s bound lets the handler finish even if no test releases it.
      released_.wait_for(lock, std::chrono::seconds(3), [this] { return release_; });
      res.set_content("late", "text/plain");
    });
    server_.Get("/redirect/text",
                [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/text"); });
    server_.Get("/redirect/loop",
                [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/redirect/loop"); });
    server_.Get("/redirect/file", [this](const httplib::Request&, httplib::Response& res) {
      // The path is read when a request arrives, not when the handler is registered, so it is fine
      // that secretFile_ is set only further down.
      res.set_redirect(WebClient::FileUrl(secretFile_.string()));
    });

    // The process id in the name keeps test programs running side by side from sharing the file.
    secretFile_ =
        std::filesystem::temp_directory_path() / ("flipline_webclient_secret_" + std::to_string(::getpid()));
    // The unnamed stream closes at the end of the statement, so the text is on disk before any
    // request can be made.
    std::ofstream(secretFile_) << "local secret";

    // Binding comes before the listening thread starts, so the port is already known when Url() is
    // first used.
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    serverThread_ = fltest::ListenInBackground(server_);
    client_ = std::make_unique<WebClient>();
  }

  // The order matters: first wake a handler still held in /slow, then drop the client and its
  // connections, then stop the server and join its thread. A held handler or an open connection
  // would otherwise delay the stop.
  void TearDown() override {
    {
      // Setting the flag under the lock keeps it from falling between a handler's check and its
      // wait, where the notification would be lost.
      std::lock_guard lock(mutex_);
      release_ = true;
    }
    released_.notify_all();
    client_.reset();
    server_.stop();
    if (serverThread_.joinable()) serverThread_.join();
    std::filesystem::remove(secretFile_);
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  httplib::Server server_;
  std::thread serverThread_;
  int port_ = 0;
  std::unique_ptr<WebClient> client_;
  std::filesystem::path secretFile_;
  std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false;
};

struct HttpCase {
  const char* name;
  std::string path;
  WebRequestOptions options;
  bool failed;
  // Zero when no response arrived at all, as in the timeout case.
  long status;
  std::string errorPart;  // expected inside Error(); empty means Error() must be empty
  std::string body;
};

TEST_F(WebClientTest, HttpResultsArriveThroughFramePolling) {
  // A failed status keeps the body the server sent, while a body over the cap is dropped whole
  // although its status is 200. The timeout of 300 ms lies well below the 3 s the server holds
  // /slow. Both refused redirects end with the status of the last answer received, 302.
  const std::vector<HttpCase> cases = {
      {"text body", "/text", {}, false, 200, "", "hello flipline"},
      {"not found keeps body", "/status/404", {}, true, 404, "HTTP 404", "nope"},
      {"server error", "/status/500", {}, true, 500, "HTTP 500", "nope"},
      {"body exactly at cap", "/exact1k", WithCap(1024), false, 200, "", std::string(1024, 'k')},
      {"over cap by length", "/big", WithCap(1024), true, 200, "body larger than 1024 bytes", ""},
      {"over cap while streaming", "/big-chunked", WithCap(1024), true, 200, "body larger than 1024 bytes",
       ""},
      {"timeout", "/slow", WithTotalTimeout(300), true, 0, "Operation timed out", ""},
      {"redirect followed", "/redirect/text", {}, false, 200, "", "hello flipline"},
      {"redirect loop stops", "/redirect/loop", {}, true, 302, "redirect", ""},
      {"redirect to a local file refused", "/redirect/file", {}, true, 302, "file", ""},
  };

  // One at a time: the test server's small listen backlog would drop connection attempts of a
  // large burst, and the cases would then measure the server rather than the client.
  for (const HttpCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto request = client_->Get(Url(c.path), c.options);
    // Get() only queues the transfer, so even a quick local answer cannot be there before the
    // first Poll().
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(client_->ActiveCount(), 1u);
    PollLikeFrames(*client_, {request});

    const WebRequest& r = *request;
    ASSERT_TRUE(r.IsDone());
    EXPECT_EQ(r.Failed(), c.failed) << r.Error();
    EXPECT_EQ(r.Status(), c.status);
    if (c.errorPart.empty()) {
      EXPECT_EQ(r.Error(), "");
    } else {
      EXPECT_NE(r.Error().find(c.errorPart), std::string::npos) << r.Error();
    }
    EXPECT_EQ(r.Text(), c.body);
    EXPECT_EQ(r.Bytes().size(), c.body.size());
    EXPECT_EQ(r.Url(), Url(c.path));
    // Matters for the redirect to the local file: its text must not show up in the result,
    // whatever error is reported.
    EXPECT_EQ(r.Text().find("local secret"), std::string::npos);
    EXPECT_EQ(client_->ActiveCount(), 0u);
  }
}

// The server holds its answer until the test lets it go (or 3 s pass). A Poll() that waited for
// the answer would come back only with the request done; every one comes back without it.
TEST_F(WebClientTest, PollsGoOnWhileTheServerHoldsTheAnswer) {
  const auto request = client_->Get(Url("/slow"));
  // Thirty polls with 1 ms pauses stay far below the 3 s hold, so an early finish cannot come from
  // the server giving up.
  for (int frame = 0; frame < 30; ++frame) {
    client_->Poll();
    ASSERT_FALSE(request->IsDone()) << "poll " << frame << " waited for the answer";
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  {
    std::lock_guard lock(mutex_);
    release_ = true;
  }
  released_.notify_all();
  PollLikeFrames(*client_, {request});
  ASSERT_TRUE(request->IsDone());
  EXPECT_FALSE(request->Failed()) << request->Error();
  EXPECT_EQ(request->Text(), "late");
}

TEST_F(WebClientTest, RefusedConnectionFailsWithTransportError) {
  // A bound socket that never listens: connecting to its port is refused at once.
  const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port; getsockname below reads back which one, in network
  // byte order, hence ntohs.
  addr.sin_port = 0;
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  socklen_t len = sizeof addr;
  ASSERT_EQ(::getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &len), 0);
  const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/ad/1.json";

  auto request = client_->Get(url);
  // The socket stays open until polling ends, so no other program can take the port and answer in
  // its place.
  PollLikeFrames(*client_, {request});
  ::close(sock);

  ASSERT_TRUE(request->IsDone());
  EXPECT_TRUE(request->Failed());
  // No HTTP answer was received, so there is no status and the reason is found in Error() alone.
  EXPECT_EQ(request->Status(), 0);
  EXPECT_FALSE(request->Error().empty());
  EXPECT_TRUE(request->Bytes().empty());
}

TEST_F(WebClientTest, UpperCaseSchemeIsAccepted) {
  auto request = client_->Get("HTTP://127.0.0.1:" + std::to_string(port_) + "/text");
  PollLikeFrames(*client_, {request});
  ASSERT_TRUE(request->IsDone());
  EXPECT_FALSE(request->Failed()) << request->Error();
  EXPECT_EQ(request->Text(), "hello flipline");
}

TEST_F(WebClientTest, DroppedRequestKeepsRunningSafelyUntilDone) {
  // The returned pointer is thrown away at once. The 200 ms limit ends this request long before
  // the server would answer, so the loop below can finish.
  client_->Get(Url("/slow"), WithTotalTimeout(200));
  // The temporary shared pointer dies at the end of this statement, leaving just the weak one
  // here.
  std::weak_ptr<WebRequest> watch = client_->Get(Url("/text"));
  EXPECT_EQ(client_->ActiveCount(), 2u);
  EXPECT_FALSE(watch.expired());  // the client holds its own reference

  const auto giveUp = Clock::now() + std::chrono::seconds(5);
  while (client_->ActiveCount() > 0 && Clock::now() < giveUp) {
    client_->Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(client_->ActiveCount(), 0u);
  EXPECT_TRUE(watch.expired());  // released once done, nothing leaks
}

TEST_F(WebClientTest, DestroyingClientEndsInFlightRequestsAsCancelled) {
  auto slow = client_->Get(Url("/slow"));
  // These polls give the transfer time to get under way, so that the client is destroyed with a
  // request in flight rather than one merely queued.
  for (int frame = 0; frame < 20; ++frame) {
    client_->Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_FALSE(slow->IsDone());
  // The request outlives its client through the test's pointer and must be readable afterwards.
  // TearDown resets the client again, which does nothing on an empty pointer.
  client_.reset();
  EXPECT_TRUE(slow->IsDone());
  EXPECT_TRUE(slow->Failed());
  EXPECT_EQ(slow->Error(), "request cancelled");
}

// Requests that need no server: local files and refused URLs.
class WebClientLocalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The space and the # in the directory name make every file URL built from it depend on
    // correct escaping: an unescaped # would cut the path off as a fragment.
    dir_ = std::filesystem::temp_directory_path() / ("flipline webclient #" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path Write(const std::string& name, const std::vector<unsigned char>& bytes) {
    const auto path = dir_ / name;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The stream is closed as the function returns, so callers find the complete file.
    return path;
  }

  std::filesystem::path dir_;
  WebClient client_;
};

TEST_F(WebClientLocalTest, FileUrlReturnsExactBytes) {
  // The zero byte, 0xFF and the line ending would show a body cut at a NUL or changed by text
  // handling.
  const std::vector<unsigned char> bytes = {0x89, 'P', 'N', 'G', 0x00, 0xFF, '\r', '\n', '?', '%'};
  // The %20 is literally part of the file name. Its percent sign has to be written as %25, giving
  // %2520, or reading the URL would look for a name with a space.
  const auto path = Write("racer_1500%20.png", bytes);

  auto request = client_.Get(WebClient::FileUrl(path.string()));
  PollLikeFrames(client_, {request});
  ASSERT_TRUE(request->IsDone());
  EXPECT_FALSE(request->Failed()) << request->Error();
  EXPECT_EQ(request->Error(), "");
  // Files have no HTTP status, so 0 goes with success here; Failed() is what tells the two apart.
  EXPECT_EQ(request->Status(), 0);
  EXPECT_EQ(request->Bytes(), bytes);
  EXPECT_EQ(request->Text(), std::string(bytes.begin(), bytes.end()));
}

TEST_F(WebClientLocalTest, PlainFileUrlWithThreeSlashesWorks) {
  // The game also builds "file:///" + path by hand; with a path starting at "/" that gives four
  // slashes, which must still name the same file.
  const auto path =
      std::filesystem::temp_directory_path() / ("flipline_plain_" + std::to_string(::getpid()) + ".txt");
  std::ofstream(path) << "ok";
  auto fourSlashes = client_.Get("file:///" + path.string());
  PollLikeFrames(client_, {fourSlashes});
  // Removed before the assertions, since a failing ASSERT leaves the test at once and would leave
  // the file behind.
  std::filesystem::remove(path);
  ASSERT_TRUE(fourSlashes->IsDone());
  EXPECT_FALSE(fourSlashes->Failed()) << fourSlashes->Error();
  EXPECT_EQ(fourSlashes->Text(), "ok");
}

TEST_F(WebClientLocalTest, BadLocalFilesFailWithoutReading) {
  // Twice the cap of 1024 bytes used below.
  Write("big.png", std::vector<unsigned char>(2048, 'x'));
  struct Case {
    const char* name;
    std::string url;
    std::string errorPart;
  };
  const std::vector<Case> cases = {
      {"missing", WebClient::FileUrl((dir_ / "none.png").string()), "cannot open file"},
      {"directory", WebClient::FileUrl(dir_.string()), "not a regular file"},
      {"over cap", WebClient::FileUrl((dir_ / "big.png").string()), "body larger than 1024 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto request = client_.Get(c.url, WithCap(1024));
    ASSERT_TRUE(request->IsDone());  // decided before any transfer starts
    EXPECT_TRUE(request->Failed());
    EXPECT_NE(request->Error().find(c.errorPart), std::string::npos) << request->Error();
    EXPECT_TRUE(request->Bytes().empty());
  }
  EXPECT_EQ(client_.ActiveCount(), 0u);
}

TEST_F(WebClientLocalTest, UnsupportedUrlsFailAtOnce) {
  // A file URL with a host, a URL without a scheme and an empty one are refused as well. The last
  // entry gives its length, 17 characters plus the NUL and the x, because a plain literal would
  // end at the NUL and look like a valid URL.
  const std::vector<std::string> urls = {
      "ftp://127.0.0.1/ad/1.json",
      "gopher://127.0.0.1/",
      "FTP://127.0.0.1/x",
      "dict://127.0.0.1/",
      "scp://127.0.0.1/etc/passwd",
      "file://127.0.0.1/etc/hostname",
      "127.0.0.1/ad/1.json",
      "",
      std::string("http://127.0.0.1/\0x", 19),
  };
  for (const auto& url : urls) {
    SCOPED_TRACE(url);
    auto request = client_.Get(url);
    ASSERT_TRUE(request->IsDone());
    EXPECT_TRUE(request->Failed());
    EXPECT_FALSE(request->Error().empty());
    EXPECT_EQ(request->Status(), 0);
  }
  EXPECT_EQ(client_.ActiveCount(), 0u);
  client_.Poll();  // nothing to do, and nothing breaks
}

TEST(WebClientFileUrl, EscapesReservedCharacters) {
  EXPECT_EQ(WebClient::FileUrl("/data/racer_1500.png"), "file:///data/racer_1500.png");
  // Slashes stay as separators, while a percent sign becomes %25 so that it is not taken for the
  // start of an escape.
  EXPECT_EQ(WebClient::FileUrl("/my games/a#b?c%d.png"), "file:///my%20games/a%23b%3Fc%25d.png");
  // A relative path gets a leading slash, so it reads back as /relative.png and not as it was
  // given.
  EXPECT_EQ(WebClient::FileUrl("relative.png"), "file:///relative.png");
}

// The web build reads file URLs itself: every path FileUrl writes must come back as it was, and
// what does not name a plain path must be refused rather than read as some other file.
TEST(WebClientFileUrl, FilePathOfReadsBackWhatFileUrlWrites) {
  // The %41 is part of the name and must not turn into the letter A, which shows that escapes are
  // undone exactly once. The accented letter is more than one byte in UTF-8, so bytes outside
  // ASCII are covered too.
  for (const char* path : {"/data/racer_1500.png", "/my games/a#b?c%d.png", "/x/%41/\u00e9\t+&=;", "/"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(WebClient::FilePathOf(WebClient::FileUrl(path)), std::optional<std::string>(path));
  }
  // An unescaped query or fragment is cut off, and hex digits count in either case. An escaped
  // NUL, an escape with one digit, one with non-hex letters and a URL without a path give no
  // result.
  const struct {
    const char* url;
    std::optional<std::string> path;
  } cases[] = {
      {"file:///a/b.png?1500#top", "/a/b.png"},
      {"file:///a%2Fb", "/a/b"},
      {"file:///a%2fb", "/a/b"},
      {"file:///a%00b", std::nullopt},
      {"file:///a%4", std::nullopt},
      {"file:///a%zz", std::nullopt},
      {"file://", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    // An empty optional equals only another empty one, so a refusal cannot pass for an empty path.
    EXPECT_EQ(WebClient::FilePathOf(c.url), c.path);
  }
}

}  // namespace
}  // namespace fl
