// Textures of the game's data as a display holds them: a picture is decoded when it is first
// drawn, not when its scene loads (a menu holds pictures of screens not shown yet), and once the
// renderer has its copy the decoded pixels are let go, coming back from the file if asked for.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/render/Display.h"
#include "platform/render/TextCache.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureCache.h"
#include "support/EngineTestRuntime.h"

namespace {

fl::Json Picture(const char* name, const char* texture, bool active) {
  return {{"name", name},
          {"active", active},
          {"components", fl::Json::array({{{"type", "ScreenTexture"},
                                           {"texture", texture},
                                           {"anchor", {0.5, 0.5}},
                                           {"pixelInset", {-32, -16, 64, 32}}}})}};
}

TEST(DisplayTexturesTest, APictureIsDecodedWhenFirstDrawnAndThenKeptOnlyByTheRenderer) {
  // Before the display, which refuses to start drawing every frame without a font.
  if (!std::filesystem::exists(fl::TextCache::FontCandidates(false).front())) {
    GTEST_SKIP() << "no DejaVu font here";
  }
  const std::filesystem::path data = fltest::MakeTempDir("display-textures");
  std::filesystem::create_directories(data / "textures");
  const std::filesystem::path badge = FLIPLINE_TEST_DATA_DIR "/textures/display_badge.png";
  for (const char* name : {"shown.png", "hidden.png"})
    std::filesystem::copy_file(badge, data / "textures" / name);

  fltest::EngineTestRuntime t(data);
  fl::Display& d =
      fl::AddDisplayModule(t.rt(), {.headless = true, .width = 160, .height = 120, .drawEveryFrame = true});
  ASSERT_TRUE(d.CanDraw());
  t.Build(
      {{"name", "Screen"},
       {"children",
        {Picture("shown", "textures/shown.png", true), Picture("hidden", "textures/hidden.png", false)}}});
  fl::TexturePtr shown = d.Textures().Get("textures/shown.png");
  fl::TexturePtr hidden = d.Textures().Get("textures/hidden.png");
  ASSERT_TRUE(shown && hidden);
  EXPECT_FALSE(shown->Decoded());
  EXPECT_FALSE(hidden->Decoded());

  t.Frames(1);
  std::vector<std::uint8_t> first;
  int w = 0, h = 0;
  ASSERT_TRUE(d.Capture(first, w, h));
  // Drawn: decoded, uploaded, and its own pixels let go; its size and version stay.
  EXPECT_TRUE(shown->Decoded());
  EXPECT_TRUE(shown->Released());
  EXPECT_EQ(shown->Width(), 64);
  EXPECT_EQ(shown->Height(), 32);
  const std::uint64_t version = shown->Version();
  // Not drawn: never decoded.
  EXPECT_FALSE(hidden->Decoded());

  // Later frames draw the renderer's copy: the file is not decoded again, the picture is the same.
  t.Frames(3);
  EXPECT_TRUE(shown->Released());
  std::vector<std::uint8_t> later;
  ASSERT_TRUE(d.Capture(later, w, h));
  EXPECT_EQ(later, first);

  // Whoever asks for the pixels gets them again, from the file.
  EXPECT_EQ(shown->Pixels(), fl::Texture::LoadFile(badge)->Pixels());
  EXPECT_FALSE(shown->Released());
  EXPECT_EQ(shown->Version(), version);
  std::filesystem::remove_all(data);
}

}  // namespace
