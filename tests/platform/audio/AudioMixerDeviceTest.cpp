// The mixer on a real SDL sound device: the device opens on a thread of its own while the game
// starts, the mixer takes it on a later frame and plays through it from then on; a device that
// will not open leaves the mixer silent, moving its clips on as a headless one does. SDL's "disk"
// driver stands in for the sound card: it writes what it is given to a file.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "support/EngineTestRuntime.h"

namespace {

using Clock = std::chrono::steady_clock;

// Points SDL's disk driver at a file for the length of a test.
class DiskDevice {
 public:
  explicit DiskDevice(const std::filesystem::path& file) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "disk");
    ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    ::setenv("SDL_DISKAUDIODELAY", "5", 1);
  }
  ~DiskDevice() {
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    ::unsetenv("SDL_DISKAUDIOFILE");
    ::unsetenv("SDL_DISKAUDIODELAY");
  }
};

fl::AudioSource* PlayConstant(fltest::EngineTestRuntime& t, float value, float seconds) {
  fl::SceneObject* o =
      t.Build({{"name", "Source"}, {"components", {{{"type", "AudioSource"}, {"playOnAwake", false}}}}});
  auto* s = o->GetComponent<fl::AudioSource>();
  s->clip = std::make_shared<const fl::AudioClip>(
      "dc", std::vector<float>(static_cast<std::size_t>(seconds * 48000), value), 48000);
  s->Play();
  return s;
}

// Runs frames, a little wall time apart, until the opening has ended (or five seconds passed).
void FramesUntilOpened(fltest::EngineTestRuntime& t, const fl::AudioMixer& mixer) {
  const auto give_up = Clock::now() + std::chrono::seconds(5);
  while (mixer.Opening() && Clock::now() < give_up) {
    t.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  t.Frames(1);
}

bool Logged(fltest::EngineTestRuntime& t, const std::string& start) {
  for (const std::string& line : t->Log().Texts())
    if (line.rfind(start, 0) == 0) return true;
  return false;
}

std::vector<float> ReadFloats(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> out(bytes.size() / sizeof(float));
  if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * sizeof(float));
  return out;
}

TEST(AudioMixerDeviceTest, TheDeviceOpensBesideTheStartAndIsPlayedThroughOnceAFrameTakesIt) {
  const std::filesystem::path dir = fltest::MakeTempDir("audio-device");
  const std::filesystem::path file = dir / "sound.raw";
  DiskDevice device(file);
  fltest::EngineTestRuntime t;
  fl::AudioMixer& mixer = fl::AddAudioModule(t.rt(), /*headless=*/false);
  // The constructor does not wait for the device; only a frame takes it.
  EXPECT_FALSE(mixer.HasDevice());
  PlayConstant(t, 0.25f, 10);

  FramesUntilOpened(t, mixer);
  ASSERT_FALSE(mixer.Opening());
  ASSERT_TRUE(mixer.HasDevice()) << (t->Log().Texts().empty() ? "" : t->Log().Texts().back());
  EXPECT_TRUE(Logged(t, "Audio: device open at"));
  EXPECT_EQ(t->StateProviders().at("Audio")()["device"], true);

  // The device's thread mixes the playing clip into the file.
  bool heard = false;
  for (const auto give_up = Clock::now() + std::chrono::seconds(5); !heard && Clock::now() < give_up;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    for (float v : ReadFloats(file))
      if (std::abs(v - 0.25f) < 1e-4f) heard = true;
  }
  EXPECT_TRUE(heard) << "nothing of the clip reached the device";
  std::filesystem::remove_all(dir);
}

TEST(AudioMixerDeviceTest, ADeviceThatWillNotOpenLeavesTheMixerSilentButMovingOn) {
  const std::filesystem::path dir = fltest::MakeTempDir("audio-device");
  DiskDevice device(dir / "no such folder" / "sound.raw");
  fltest::EngineTestRuntime t;
  fl::AudioMixer& mixer = fl::AddAudioModule(t.rt(), /*headless=*/false);
  fl::AudioSource* s = PlayConstant(t, 0.25f, 0.2f);

  FramesUntilOpened(t, mixer);
  EXPECT_FALSE(mixer.Opening());
  EXPECT_FALSE(mixer.HasDevice());
  EXPECT_TRUE(Logged(t, "Audio: no sound device, playing silently"));
  EXPECT_FALSE(Logged(t, "Audio: device open at"));
  // A silent mixer still plays its clips out with the frames' clock.
  t.Frames(30);
  EXPECT_FALSE(s->IsPlaying());
  std::filesystem::remove_all(dir);
}

}  // namespace
