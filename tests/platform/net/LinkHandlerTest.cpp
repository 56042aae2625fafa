// Links from the promotion feed reach the system's opener as one argument, exactly as written,
// and only web and store links get there at all. xdg-open is replaced by a script on PATH that
// records the arguments it was started with.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/LinkHandler.h"
#include "support/EngineTestRuntime.h"

namespace {

namespace fs = std::filesystem;

class LinkOpener : public ::testing::Test {
 protected:
  void SetUp() override {
    bin_ = fltest::MakeTempDir("fake-opener");
    // Each start writes its arguments, NUL-terminated, to a file of its own, then renames it
    // into place so a half-written record is never read.
    std::ofstream script(bin_ / "xdg-open");
    script << "#!/bin/sh\n"
              "dir=$(dirname \"$0\")\n"
              "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$dir/record.$$\"\n"
              "mv \"$dir/record.$$\" \"$dir/call.$$\"\n";
    script.close();
    fs::permissions(bin_ / "xdg-open", fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "";
    setenv("PATH", (bin_.string() + ":" + oldPath_).c_str(), 1);
    handler_ = &fl::LinkHandler::AddTo(t_.rt(), /*headless=*/false);
  }
  void TearDown() override {
    setenv("PATH", oldPath_.c_str(), 1);
    std::error_code ec;
    fs::remove_all(bin_, ec);
  }

  // The argument lists of every finished start of the opener.
  std::vector<std::vector<std::string>> Calls() const {
    std::vector<std::vector<std::string>> calls;
    for (const auto& e : fs::directory_iterator(bin_)) {
      if (e.path().filename().string().rfind("call.", 0) != 0) continue;
      std::ifstream in(e.path(), std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), {});
      std::vector<std::string> args;
      for (std::size_t start = 0, end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1)
        args.push_back(bytes.substr(start, end - start));
      calls.push_back(args);
    }
    return calls;
  }
  // Runs frames (which reap the opener) until `count` starts have finished, for at most 20 s.
  std::vector<std::vector<std::string>> WaitForCalls(std::size_t count) {
    for (int i = 0; i < 2000 && Calls().size() < count; ++i) {
      t_.Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return Calls();
  }

  fltest::EngineTestRuntime t_;
  fl::LinkHandler* handler_ = nullptr;
  fs::path bin_;
  std::string oldPath_;
};

TEST_F(LinkOpener, ShellCharactersArriveAsOneVerbatimArgument) {
  // Spaces are refused, so everything a shell would act on is packed in without them.
  const std::string link =
      "https://example.com/app?id=com.x&ref=$(touch${IFS}pwned);`id`|cat>out<in'\"\\*?[a]~#!{a,b}%0a%00";
  ASSERT_TRUE(fl::LinkHandler::Open(t_.rt(), link));
  auto calls = WaitForCalls(1);
  ASSERT_EQ(calls.size(), 1u);
  ASSERT_EQ(calls[0].size(), 1u) << "the link was split into several arguments";
  EXPECT_EQ(calls[0][0], link);
  EXPECT_FALSE(fs::exists("pwned"));
  EXPECT_FALSE(fs::exists(bin_ / "pwned"));
  EXPECT_EQ(handler_->Opened(), std::vector<std::string>{link});
}

TEST_F(LinkOpener, RefusedLinksNeverReachTheOpener) {
  struct Case {
    const char* link;
    bool allowed;
  };
  const Case cases[] = {
      {"https://play.example.com/store/apps/details?id=com.a", true},
      {"http://example.com/", true},
      {"market://details?id=com.a", true},
      {"HTTPS://EXAMPLE.COM/", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"JavaScript:alert(1)", false},
      {"intent://scan/#Intent;scheme=zxing;package=com.a;end", false},
      {"data:text/html,<script>alert(1)</script>", false},
      {"-https://example.com/", false},  // would read as an option of the opener
      {"https://example.com/a b", false},
      {"https://example.com/\n--help", false},
      {"http:/example.com", false},
      {"", false},
      {":", false},
  };
  std::size_t expected = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    EXPECT_EQ(fl::LinkHandler::IsAllowed(c.link), c.allowed);
    EXPECT_EQ(fl::LinkHandler::Open(t_.rt(), c.link), c.allowed);
    if (c.allowed) ++expected;
  }
  auto calls = WaitForCalls(expected);
  std::vector<std::string> opened;
  for (const auto& args : calls) {
    ASSERT_EQ(args.size(), 1u);
    opened.push_back(args[0]);
  }
  std::sort(opened.begin(), opened.end());
  std::vector<std::string> wanted;
  for (const Case& c : cases)
    if (c.allowed) wanted.push_back(c.link);
  std::sort(wanted.begin(), wanted.end());
  EXPECT_EQ(opened, wanted) << "a refused link reached the opener";
}

TEST_F(LinkOpener, OverlongLinkIsRefused) {
  std::string link = "https://example.com/" + std::string(5000, 'a');
  EXPECT_FALSE(fl::LinkHandler::Open(t_.rt(), link));
  t_.Frames(2);
  EXPECT_TRUE(Calls().empty());
}

}  // namespace
