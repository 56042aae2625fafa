// Clips from WAV files: any sample format and channel count becomes mono float at the file's
// rate; names stay inside the game's data; a clip field that names no file is bad data.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/LoadContext.h"
#include "support/EngineTestRuntime.h"

namespace {

using fl::AudioClip;

// A 16-bit PCM WAV with the given interleaved samples.
void WriteWav16(const std::filesystem::path& file, int channels, int rate,
                const std::vector<std::int16_t>& samples) {
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(static_cast<std::uint16_t>(channels));
  u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate * channels * 2));
  u16(static_cast<std::uint16_t>(channels * 2));
  u16(16);
  out.write("data", 4);
  u32(bytes);
  for (std::int16_t s : samples) u16(static_cast<std::uint16_t>(s));
}

class AudioClipTest : public ::testing::Test {
 protected:
  AudioClipTest() : dir(fltest::MakeTempDir("clips")) { std::filesystem::create_directories(dir / "sounds"); }
  ~AudioClipTest() override {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir;
};

TEST_F(AudioClipTest, StereoSixteenBitBecomesMonoFloat) {
  WriteWav16(dir / "sounds" / "two.wav", 2, 11025, {16384, 0, -16384, -16384, 32767, 32767});
  std::string error;
  fl::AudioClipPtr clip = AudioClip::Load(dir, "two", &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->Name(), "sounds/two.wav");
  EXPECT_EQ(clip->SampleRate(), 11025);
  ASSERT_EQ(clip->SampleCount(), 3);
  EXPECT_NEAR(clip->Samples()[0], 0.25f, 1e-3);
  EXPECT_NEAR(clip->Samples()[1], -0.5f, 1e-3);
  EXPECT_NEAR(clip->Samples()[2], 1.0f, 1e-3);
  EXPECT_NEAR(clip->Length(), 3 / 11025.0, 1e-9);
  // Every way of naming it gives the one shared copy.
  EXPECT_EQ(AudioClip::Load(dir, "two.wav"), clip);
  EXPECT_EQ(AudioClip::Load(dir, "sounds/two.wav"), clip);
}

TEST_F(AudioClipTest, NamesOutsideTheDataAndBrokenFilesAreRefused) {
  std::ofstream(dir / "sounds" / "junk.wav") << "not a sound at all";
  for (const char* name : {"", "../secret.wav", "sounds/../../x.wav", "/etc/passwd", "missing", "junk"}) {
    SCOPED_TRACE(name);
    std::string error;
    EXPECT_EQ(AudioClip::Load(dir, name, &error), nullptr);
    EXPECT_FALSE(error.empty());
  }
  EXPECT_EQ(AudioClip::ResolveName("engine"), std::filesystem::path("sounds/engine.wav"));
  EXPECT_EQ(AudioClip::ResolveName("music/menu.wav"), std::filesystem::path("music/menu.wav"));
}

// A named pipe or a folder in place of a sound is refused at once, as a missing file is, naming
// the file and what is wrong with it; opening the pipe would wait for a writer for ever.
TEST_F(AudioClipTest, APipeOrAFolderInPlaceOfASoundIsRefused) {
  ASSERT_EQ(::mkfifo((dir / "sounds" / "pipe.wav").c_str(), 0600), 0);
  std::filesystem::create_directories(dir / "sounds" / "folder.wav");
  const struct {
    const char* name;
    const char* why;
  } cases[] = {
      {"pipe", "is not a regular file"},
      {"folder", "is a folder, not a file"},
      {"missing", "cannot be read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_EQ(AudioClip::Load(dir, c.name, &error), nullptr);
    const std::string file = (dir / "sounds" / (std::string(c.name) + ".wav")).string();
    EXPECT_EQ(error, "cannot read sound \"" + file + "\": " + c.why);
  }
  fltest::EngineTestRuntime t(dir);
  EXPECT_THROW(
      t.Build({{"name", "Piped"}, {"components", {{{"type", "AudioSource"}, {"clip", "sounds/pipe.wav"}}}}}),
      fl::LoadError);
}

TEST(AudioClipField, ReadsFromDataAndRejectsUnknownFiles) {
  fltest::EngineTestRuntime t;
  fl::SceneObject* o =
      t.Build({{"name", "S"}, {"components", {{{"type", "AudioSource"}, {"clip", "sounds/bonecrack.wav"}}}}});
  auto* s = o->GetComponent<fl::AudioSource>();
  ASSERT_TRUE(s->clip);
  EXPECT_EQ(s->clip->Name(), "sounds/bonecrack.wav");
  EXPECT_EQ(s->Class().FindField("clip")->get(*s), "sounds/bonecrack.wav");
  EXPECT_THROW(
      t.Build({{"name", "Bad"}, {"components", {{{"type", "AudioSource"}, {"clip", "sounds/nothing.wav"}}}}}),
      fl::LoadError);
  EXPECT_THROW(t.Build({{"name", "Bad"}, {"components", {{{"type", "AudioSource"}, {"group", "voices"}}}}}),
               fl::LoadError);
}

}  // namespace
