// Textures: made from pixels in memory or read from the game's data by name, measurable without
// any window, and refused when the size or the name is wrong.

#include <gtest/gtest.h>

#include "platform/ScreenTexture.h"
#include "platform/Texture.h"
#include "platform/TextureCache.h"
#include "support/TestRuntime.h"

namespace {

// Covers textures from raw pixels, from the game's data through a component, and through the cache
// directly. A refusal takes two forms: the direct calls return an empty pointer, while building an
// object with a bad name throws LoadError. Expected sizes are those of the pixels given or of the
// test picture.
TEST(TextureTest, PixelsInMemoryMakeATextureOfTheirSize) {
  std::vector<std::uint8_t> px(3 * 2 * 4, 200);
  fl::TexturePtr t = fl::Texture::FromRgba(3, 2, px);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->Width(), 3);
  EXPECT_EQ(t->Height(), 2);
  EXPECT_EQ(t->Pixels(), px);
  EXPECT_TRUE(fl::Texture::FromRgba(0, 0, std::vector<std::uint8_t>{})->IsEmpty());  // a placeholder
  EXPECT_FALSE(fl::Texture::FromRgba(3, 2, std::vector<std::uint8_t>(23)));         // one byte short
  EXPECT_FALSE(fl::Texture::FromRgba(-1, 2, std::vector<std::uint8_t>{}));
  EXPECT_FALSE(fl::Texture::FromRgba(fl::Texture::kMaxSide + 1, 1, nullptr));
  std::uint64_t v = t->Version();
  // New pixels may bring a new size, here 3 x 2 down to 1 x 1 with its four bytes. The version has
  // to grow so that a change can be noticed.
  EXPECT_TRUE(t->SetPixels(1, 1, {1, 2, 3, 4}));
  EXPECT_GT(t->Version(), v);
  EXPECT_EQ(t->Width(), 1);
}

TEST(TextureTest, DataTexturesLoadByNameWithoutAWindow) {
  fltest::TestRuntime t(FLIPLINE_TEST_DATA_DIR);
  fl::SceneObject* o = t.Build({{"name", "undo"},
                                {"components", fl::Json::array({{{"type", "ScreenTexture"},
                                                                 {"texture", "textures/display_badge.png"}}})}});
  const fl::TexturePtr& tex = o->GetComponent<fl::ScreenTexture>()->GetTexture();
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->Width(), 64);
  EXPECT_EQ(tex->Height(), 32);
  EXPECT_EQ(tex->Name(), "textures/display_badge.png");
  // Four bytes a pixel, so index 3 is the alpha of the first one.
  EXPECT_EQ(tex->Pixels()[3], 0);  // the corner is see-through
  fl::TextureCache cache(FLIPLINE_TEST_DATA_DIR);
  EXPECT_EQ(cache.Get("textures/display_badge.png"), cache.Get("textures/display_badge.png"));  // read once
}

TEST(TextureTest, BadNamesAreLoadErrors) {
  fltest::TestRuntime t(FLIPLINE_TEST_DATA_DIR);
  // No such file, a climb out through "..", an absolute path and an empty name.
  for (const char* name : {"textures/missing.png", "../data/textures/display_badge.png", "/etc/passwd", ""}) {
    EXPECT_THROW(t.Build({{"name", "x"}, {"components", fl::Json::array({{{"type", "ScreenTexture"}, {"texture", name}}})}}),
                 fl::LoadError)
        << name;
  }
  std::string why;
  EXPECT_FALSE(fl::TextureCache::LoadUncached(FLIPLINE_TEST_DATA_DIR, "../golden/display_scene.png", &why));
  // Checks the reason as well, since a file that merely could not be found would also give an
  // empty result.
  EXPECT_NE(why.find("not a name inside the game's data"), std::string::npos);
}

}  // namespace
