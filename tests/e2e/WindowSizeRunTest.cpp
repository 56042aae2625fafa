// The window's size in a real windowed run: --size on the command line wins over the settings
// file's, and without it the file's size is used. The window is an invisible offscreen one; a
// screenshot taken by the timeline tells its size.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/GameBinary.h"
#include "support/RunCommand.h"
#include "support/TestRuntime.h"
#include "support/WindowedRun.h"

namespace {

// Width and height from a PNG file's header (0, 0 when it is not one).
std::pair<int, int> PngSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> head(24);
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return {0, 0};
  auto be32 = [&](int at) {
    return static_cast<int>((std::uint32_t{head[at]} << 24) | (std::uint32_t{head[at + 1]} << 16) |
                            (std::uint32_t{head[at + 2]} << 8) | std::uint32_t{head[at + 3]});
  };
  return {be32(16), be32(20)};
}

TEST(WindowSizeRunTest, TheCommandLineSizeWinsOverTheSettingsFile) {
  const auto dir = fltest::MakeTempDir("window-size");
  const auto settings = dir / "settings.toml";
  std::ofstream(settings) << "[window]\nfullscreen = false\nwidth = 1024\nheight = 640\n";
  const auto timeline = dir / "shot.jsonl";
  std::ofstream(timeline) << "{\"t\":0.2,\"screenshot\":\"" << (dir / "shot.png").string() << "\"}\n"
                          << "{\"t\":0.3,\"quit\":true}\n";
  struct Case {
    std::string size;  // the --size argument, "" for none
    int width, height;
  };
  for (const Case& c : std::vector<Case>{{"800x600", 800, 600}, {"", 1024, 640}}) {
    SCOPED_TRACE(c.size.empty() ? "no --size" : "--size " + c.size);
    std::filesystem::remove(dir / "shot.png");
    const std::string command = fltest::WindowedRunPrefix() + fltest::GameBinary() + " --data-dir " +
                                (dir / "player").string() + " --settings " + settings.string() + " --input " +
                                timeline.string() + (c.size.empty() ? "" : " --size " + c.size) +
                                " --seconds 5 2>&1";
    const fltest::CommandResult r = fltest::RunCommand(command);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(PngSize(dir / "shot.png"), std::make_pair(c.width, c.height)) << r.out;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
