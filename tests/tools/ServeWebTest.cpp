// scripts/serve-web, started in the background as a test or a developer does: it serves a web
// build with the right types and compression, passes the promotion paths on to the promotion
// server, refuses a port already taken, and leaves nothing behind when stopped.

#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/EngineTestRuntime.h"
#include "support/PromoServerProcess.h"
#include "support/RunCommand.h"

namespace {

namespace fs = std::filesystem;
using fltest::Accepts;
using fltest::PromoServerProcess;
using fltest::ReadText;

const fs::path kSourceRoot = fs::path(FLIPLINE_SOURCE_DATA_DIR).parent_path();

bool HaveNginx() {
  for (const char* p : {"/usr/sbin/nginx", "/usr/bin/nginx", "/usr/local/sbin/nginx"})
    if (::access(p, X_OK) == 0) return true;
  return false;
}

std::string EnvFor(const fs::path& web, const fs::path& tmp) {
  return "FLIPLINE_WEB_DIR='" + web.string() + "' FLIPLINE_PROMO_SERVER='" +
         PromoServerProcess::Binary().string() + "' TMPDIR='" + tmp.string() + "' ";
}

// A page of the web build's shape, with bodies big enough to be worth compressing.
fs::path MakeWebBuild(const fs::path& dir) {
  const fs::path web = dir / "web";
  fs::create_directories(web / "node");
  std::ofstream(web / "index.html") << "<!doctype html><title>Flipline</title>" << std::string(4000, ' ');
  std::ofstream(web / "index.js") << "var Module = {};\n" << std::string(8000, ';');
  std::ofstream(web / "index.wasm", std::ios::binary)
      << std::string("\0asm\1\0\0\0", 8) << std::string(20000, '\0');
  std::ofstream(web / "index.data", std::ios::binary) << std::string(20000, 'd');
  std::ofstream(web / "node" / "flipline.js") << "// the build for node\n";
  return web;
}

TEST(ServeWebTest, ServesTheBuildAndThePromotionServerAndStopsCleanly) {
  if (!HaveNginx()) GTEST_SKIP() << "nginx is not installed";
  if (!fs::exists(PromoServerProcess::Binary())) GTEST_SKIP() << "promo-server is not built";
  const fs::path dir = fltest::MakeTempDir("serve-web");
  const fs::path web = MakeWebBuild(dir);
  const fs::path tmp = dir / "tmp";
  fs::create_directories(tmp);
  const int port = fltest::FreePort();

  const std::string script = (kSourceRoot / "scripts" / "serve-web").string();
  const std::string portText = std::to_string(port);
  const std::string webText = web.string(), tmpText = tmp.string(),
                    promo = PromoServerProcess::Binary().string();
  const std::string envWeb = "FLIPLINE_WEB_DIR=" + webText, envTmp = "TMPDIR=" + tmpText,
                    envPromo = "FLIPLINE_PROMO_SERVER=" + promo;
  std::vector<char*> env;
  for (char** e = environ; *e; ++e) env.push_back(*e);
  for (const std::string* s : {&envWeb, &envTmp, &envPromo}) env.push_back(const_cast<char*>(s->c_str()));
  env.push_back(nullptr);
  const char* argv[] = {"/bin/bash", script.c_str(), portText.c_str(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, "/bin/bash", nullptr, nullptr, const_cast<char* const*>(argv), env.data()), 0);
  bool up = false;
  for (int i = 0; i < 1000 && !up; ++i) {
    up = Accepts(port);
    if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(up) << "serve-web did not listen on " << port;

  httplib::Client client("127.0.0.1", port);
  // The bodies as they come over the wire; a request says itself whether it takes gzip.
  client.set_decompress(false);
  const httplib::Headers gzip = {{"Accept-Encoding", "gzip"}};
  const httplib::Headers identity = {{"Accept-Encoding", "identity"}};
  const struct {
    const char* path;
    const char* type;
  } files[] = {{"/index.wasm", "application/wasm"},
               {"/index.js", "application/javascript"},
               {"/index.data", "application/octet-stream"},
               {"/index.html", "text/html"}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.path);
    const auto r = client.Get(f.path, gzip);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->get_header_value("Content-Type"), f.type);
    EXPECT_EQ(r->get_header_value("Content-Encoding"), "gzip");
    EXPECT_LT(r->body.size(), ReadText(web / (f.path + 1)).size());
    // Without gzip in the request the file comes as it is.
    const auto plain = client.Get(f.path, identity);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->body, ReadText(web / (f.path + 1)));
  }
  const auto page = client.Get("/", identity);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->body, ReadText(web / "index.html"));
  const auto nodeBuild = client.Get("/node/flipline.js", identity);
  ASSERT_TRUE(nodeBuild);
  EXPECT_EQ(nodeBuild->status, 404);

  // The promotion paths come from the promotion server, on the page's own origin.
  const fs::path promoRoot = kSourceRoot / "data" / "promo";
  for (const char* path : {"/ad/1.json", "/ad/2.json", "/img/racer_main.png"}) {
    SCOPED_TRACE(path);
    const auto r = client.Get(path, identity);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->body, ReadText(promoRoot / (path + 1)));
  }
  const auto missing = client.Get("/img/none.png", identity);
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404);

  // A second server on the same port is refused at once, and the first keeps serving.
  const fltest::CommandResult taken =
      fltest::RunCommand(EnvFor(web, tmp) + "bash '" + script + "' " + portText + " 2>&1");
  EXPECT_NE(taken.exitCode, 0);
  EXPECT_NE(taken.out.find("already in use"), std::string::npos) << taken.out;
  EXPECT_TRUE(client.Get("/index.html"));

  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_FALSE(Accepts(port));
  // nginx's configuration, logs and temporary files went with it.
  EXPECT_TRUE(fs::is_empty(tmp));
}

TEST(ServeWebTest, RefusesABadPortAndAMissingBuild) {
  const fs::path dir = fltest::MakeTempDir("serve-web-refusals");
  const std::string script = (kSourceRoot / "scripts" / "serve-web").string();
  const struct {
    std::string args;
    fs::path web;
    const char* says;
  } cases[] = {{"0", MakeWebBuild(dir), "PORT must be"},
               {"65536", dir / "web", "PORT must be"},
               {"80a", dir / "web", "PORT must be"},
               {std::to_string(fltest::FreePort()), dir / "none", "no web build"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args + " " + c.web.string());
    const fltest::CommandResult r =
        fltest::RunCommand(EnvFor(c.web, dir) + "bash '" + script + "' " + c.args + " 2>&1");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
  }
}

}  // namespace
