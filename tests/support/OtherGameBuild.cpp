// When the end-to-end tests run against another build of the game (FLIPLINE_GAME_BINARY, say the
// web build's program for node) and that build is not there, every test is skipped and says why,
// rather than failing for want of a program nobody built.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

class OtherGameBuild : public testing::Environment {
 public:
  void SetUp() override {
    const char* other = std::getenv("FLIPLINE_GAME_BINARY");
    if (!other || !*other) return;
    std::error_code ec;
    if (!std::filesystem::exists(other, ec))
      GTEST_SKIP() << "skipped: the game program " << other
                   << " is not there (the web build's is made by scripts/build-web)";
  }
};

const testing::Environment* const registered = testing::AddGlobalTestEnvironment(new OtherGameBuild);

}  // namespace
