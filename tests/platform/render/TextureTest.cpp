// Textures: made from pixels in memory or read from the game's data by name, measurable without
// any window, and refused when the size or the name is wrong.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/render/ScreenTexture.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureCache.h"
#include "support/EngineTestRuntime.h"

namespace {

// Makes textures in each way the tests need: from bytes in memory, from a file directly, through
// the cache, and by name from a scene's data. Loading decodes at once, while opening checks the
// header and leaves the pixels until something asks for them. So a bad file shows up in one of
// three ways: a null pointer with a reason, a LoadError when a scene is built, or an opened
// texture that turns out empty and carries a decode error. Tests that need odd files write them to
// a temporary folder and remove it at the end.
TEST(TextureTest, PixelsInMemoryMakeATextureOfTheirSize) {
  // Four bytes a pixel, so 3 x 2 pixels take exactly 24 bytes; the 23 tried below are refused.
  std::vector<std::uint8_t> px(3 * 2 * 4, 200);
  fl::TexturePtr t = fl::Texture::FromRgba(3, 2, px);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->Width(), 3);
  EXPECT_EQ(t->Height(), 2);
  EXPECT_EQ(t->Pixels(), px);
  EXPECT_TRUE(fl::Texture::FromRgba(0, 0, std::vector<std::uint8_t>{})->IsEmpty());  // a placeholder
  EXPECT_FALSE(fl::Texture::FromRgba(3, 2, std::vector<std::uint8_t>(23)));          // one byte short
  EXPECT_FALSE(fl::Texture::FromRgba(-1, 2, std::vector<std::uint8_t>{}));
  EXPECT_FALSE(fl::Texture::FromRgba(fl::Texture::kMaxSide + 1, 1, nullptr));
  std::uint64_t v = t->Version();
  // SetPixels may change the size as well: the same object goes from 3 x 2 to 1 x 1. The version
  // rises with it, so a reader that kept the old number can tell that the pixels are new.
  EXPECT_TRUE(t->SetPixels(1, 1, {1, 2, 3, 4}));
  EXPECT_GT(t->Version(), v);
  EXPECT_EQ(t->Width(), 1);
}

TEST(TextureTest, DataTexturesLoadByNameWithoutAWindow) {
  fltest::EngineTestRuntime t(FLIPLINE_TEST_DATA_DIR);
  fl::SceneObject* o =
      t.Build({{"name", "undo"},
               {"components",
                fl::Json::array({{{"type", "ScreenTexture"}, {"texture", "textures/display_badge.png"}}})}});
  const fl::TexturePtr& tex = o->GetComponent<fl::ScreenTexture>()->GetTexture();
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->Width(), 64);
  EXPECT_EQ(tex->Height(), 32);
  EXPECT_EQ(tex->Name(), "textures/display_badge.png");
  // Index 3 is the alpha byte of the first pixel.
  EXPECT_EQ(tex->Pixels()[3], 0);  // the corner is see-through
  fl::TextureCache cache(FLIPLINE_TEST_DATA_DIR);
  // The pointers are compared, not the pixels, so both calls must hand back the same texture.
  EXPECT_EQ(cache.Get("textures/display_badge.png"), cache.Get("textures/display_badge.png"));  // read once
}

TEST(TextureTest, BadNamesAreLoadErrors) {
  fltest::EngineTestRuntime t(FLIPLINE_TEST_DATA_DIR);
  for (const char* name : {"textures/missing.png", "../data/textures/display_badge.png", "/etc/passwd", ""}) {
    EXPECT_THROW(t.Build({{"name", "x"},
                          {"components", fl::Json::array({{{"type", "ScreenTexture"}, {"texture", name}}})}}),
                 fl::LoadError)
        << name;
  }
  std::string why;
  // Called directly, the loader returns null and fills in the reason instead of throwing. The text
  // shows that the name itself was refused, not that a file was missing.
  EXPECT_FALSE(fl::TextureCache::LoadUncached(FLIPLINE_TEST_DATA_DIR, "../golden/display_scene.png", &why));
  EXPECT_NE(why.find("not a name inside the game's data"), std::string::npos);
}

TEST(TextureTest, OpenedFilesWaitToBeDecodedAndThenReadAsLoadedOnes) {
  const std::filesystem::path badge = FLIPLINE_TEST_DATA_DIR "/textures/display_badge.png";
  fl::TexturePtr loaded = fl::Texture::LoadFile(badge);
  fl::TexturePtr opened = fl::Texture::OpenFile(badge);
  ASSERT_TRUE(loaded && opened);
  // Has to come before the size is asked for, since Width decodes the file.
  EXPECT_FALSE(opened->Decoded());
  EXPECT_EQ(opened->Width(), 64);  // asking for anything decodes it
  EXPECT_TRUE(opened->Decoded());
  EXPECT_EQ(opened->Height(), 32);
  EXPECT_EQ(opened->Pixels(), loaded->Pixels());
  EXPECT_TRUE(opened->DecodeError().empty());

  fl::TextureCache cache(FLIPLINE_TEST_DATA_DIR);
  // Set before Get, so that the cache opens the file instead of decoding it.
  cache.SetDeferDecoding(true);
  fl::TexturePtr cached = cache.Get("textures/display_badge.png");
  ASSERT_TRUE(cached);
  EXPECT_FALSE(cached->Decoded());
  EXPECT_EQ(cached->Name(), "textures/display_badge.png");
  EXPECT_EQ(cached->Pixels(), loaded->Pixels());
}

TEST(TextureTest, OpenedFilesAreRefusedAtOnceOrLeftEmptyByWhatIsWrongWithThem) {
  // The process id keeps test runs going on at the same time out of each other's files.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("flipline-texture-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ifstream in(FLIPLINE_TEST_DATA_DIR "/textures/display_badge.png", std::ios::binary);
  const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A PNG starts with 8 signature bytes and a 25-byte header chunk, 33 in all. The cases below cut
  // at 8 and at 33 and change byte 16, so the file must be longer than that.
  ASSERT_GT(png.size(), 33u);
  std::string wide = png;
  // The width starts at byte 16, after the signature, the chunk length and the chunk type, with
  // its highest byte first. 64 thus becomes 0x7f000040, or 2130706496.
  wide[16] = 0x7f;  // a width of about two billion pixels
  struct Case {
    std::string name;
    std::string bytes;  // none: the file is missing
    bool opens;
    std::string why;
  };
  const Case cases[] = {
      {"missing", "", false, "cannot be opened"},
      {"signature only", png.substr(0, 8), false, "damaged PNG header"},
      {"too wide", wide, false, "pixels a side"},
      {"not a picture", "hello, texture", false, ""},
      {"damaged pixels", png.substr(0, 33) + std::string(200, 'x'), true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path file = dir / (c.name + ".png");
    // The stream is a temporary, so the file is written out and closed before OpenFile reads it.
    if (!c.bytes.empty()) std::ofstream(file, std::ios::binary) << c.bytes;
    std::string why;
    fl::TexturePtr t = fl::Texture::OpenFile(file, &why);
    if (!c.opens) {
      EXPECT_FALSE(t);
      EXPECT_FALSE(why.empty());
      EXPECT_NE(why.find(c.why), std::string::npos) << why;
      continue;
    }
    ASSERT_TRUE(t) << why;
    // This question sets off the decoding, so it comes before the look at the decode error.
    EXPECT_TRUE(t->IsEmpty());  // decoded now, and found wanting
    EXPECT_FALSE(t->DecodeError().empty());
    EXPECT_TRUE(t->Pixels().empty());
  }
  std::filesystem::remove_all(dir);
}

// A named pipe or a folder in place of a texture is refused at once, whether the texture is read
// now or opened for later, naming the file and what is wrong with it; opening the pipe would wait
// for a writer for ever and hang the start.
TEST(TextureTest, APipeOrAFolderInPlaceOfATextureIsRefused) {
  const std::filesystem::path data = fltest::MakeTempDir("texture-kinds");
  // Makes the textures folder too, which the pipe below needs.
  std::filesystem::create_directories(data / "textures" / "folder.png");
  ASSERT_EQ(::mkfifo((data / "textures" / "pipe.png").c_str(), 0600), 0);
  const struct {
    const char* name;
    const char* why;
  } cases[] = {
      {"textures/pipe.png", "is not a regular file"},
      {"textures/folder.png", "is a folder, not a file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = (data / c.name).string();
    for (bool defer : {false, true}) {
      SCOPED_TRACE(defer ? "opened" : "loaded");
      std::string why;
      EXPECT_FALSE(fl::TextureCache::LoadUncached(data, c.name, &why, defer));
      // The whole message is compared, so the name as the data gives it, the full path and the
      // reason must all be there in this order.
      EXPECT_EQ(why, "\"" + std::string(c.name) + "\" cannot be read (" + file + ": " + c.why + ")");
    }
  }
  std::string why;
  EXPECT_FALSE(fl::Texture::LoadFile(data / "textures" / "missing.png", &why));
  // Without the cache there is no data name to quote, so the message starts with the path.
  EXPECT_EQ(why, (data / "textures" / "missing.png").string() + ": cannot be read");
  {
    // The block ends the runtime before its data folder is removed.
    fltest::EngineTestRuntime t(data);
    EXPECT_THROW(
        t.Build({{"name", "Piped"},
                 {"components",
                  fl::Json::array({{{"type", "ScreenTexture"}, {"texture", "textures/pipe.png"}}})}}),
        fl::LoadError);
  }
  std::error_code ec;
  // With an error code the removal does not throw, so a failed clean-up does not fail the test.
  std::filesystem::remove_all(data, ec);
}

// Once the renderer holds a file's pixels the texture may let go of its own: it keeps its size
// and version and reads the file again when asked for them. Pixels made in memory, or a file not
// decoded yet, are kept; a file that changed under the game leaves the texture empty, and says so.
TEST(TextureTest, AFilesTextureLetsGoOfItsPixelsAndReadsThemAgainWhenAskedFor) {
  const std::filesystem::path dir = fltest::MakeTempDir("texture-release");
  const std::filesystem::path file = dir / "badge.png";
  std::filesystem::copy_file(FLIPLINE_TEST_DATA_DIR "/textures/display_badge.png", file);
  const fl::TexturePtr original = fl::Texture::LoadFile(file);
  ASSERT_TRUE(original);

  for (bool opened : {false, true}) {
    SCOPED_TRACE(opened ? "opened" : "loaded");
    fl::TexturePtr t = opened ? fl::Texture::OpenFile(file) : fl::Texture::LoadFile(file);
    ASSERT_TRUE(t);
    if (opened) {
      t->ReleasePixels();  // nothing decoded yet: nothing to let go
      EXPECT_FALSE(t->Released());
      EXPECT_FALSE(t->Decoded());
    }
    const std::uint64_t version = t->Version();
    t->ReleasePixels();
    EXPECT_TRUE(t->Released());
    EXPECT_EQ(t->Width(), 64);
    EXPECT_EQ(t->Height(), 32);
    EXPECT_FALSE(t->IsEmpty());
    EXPECT_TRUE(t->Released());  // the size is known without the pixels
    EXPECT_EQ(t->Version(), version);
    EXPECT_EQ(t->Pixels(), original->Pixels());
    EXPECT_FALSE(t->Released());
    EXPECT_EQ(t->Version(), version);
  }

  fl::TexturePtr memory = fl::Texture::FromRgba(2, 1, std::vector<std::uint8_t>(8, 7));
  memory->ReleasePixels();
  EXPECT_FALSE(memory->Released());
  EXPECT_EQ(memory->Pixels(), std::vector<std::uint8_t>(8, 7));
  fl::TexturePtr replaced = fl::Texture::LoadFile(file);
  replaced->SetPixels(2, 1, std::vector<std::uint8_t>(8, 9));  // no longer the file's pixels
  replaced->ReleasePixels();
  EXPECT_FALSE(replaced->Released());

  fl::TexturePtr changed = fl::Texture::LoadFile(file);
  const std::uint64_t version = changed->Version();
  changed->ReleasePixels();
  std::filesystem::remove(file);
  std::ofstream(file, std::ios::binary) << "no longer a picture";
  EXPECT_TRUE(changed->Pixels().empty());
  EXPECT_TRUE(changed->IsEmpty());
  EXPECT_FALSE(changed->DecodeError().empty());
  EXPECT_NE(changed->Version(), version);  // drawn again: as nothing now
  std::filesystem::remove_all(dir);
}

}  // namespace
