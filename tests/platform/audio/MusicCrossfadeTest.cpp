// The mixer's music and loose effects as the game would hear them: one track at a time that
// crossfades into the next, a return to a track still fading out, the music volume followed at
// once, and effects of no scene object in the effects group.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "support/EngineTestRuntime.h"

namespace {

using fl::AudioClip;
using fl::AudioClipPtr;

constexpr int kRate = 48000;

AudioClipPtr Constant(const std::string& name, float value, float seconds) {
  return std::make_shared<const AudioClip>(
      name, std::vector<float>(static_cast<std::size_t>(seconds * kRate), value), kRate);
}

class MusicCrossfadeTest : public ::testing::Test {
 protected:
  MusicCrossfadeTest() : mixer(fl::AddAudioModule(t.rt(), /*headless=*/true)) {}

  // Left channel of the next n frames.
  std::vector<float> Left(int frames) {
    std::vector<float> both = mixer.RenderFrames(frames);
    std::vector<float> left(frames);
    for (int i = 0; i < frames; ++i) left[i] = both[2 * i];
    return left;
  }
  float Next() { return Left(1)[0]; }

  fltest::EngineTestRuntime t;
  fl::AudioMixer& mixer;
  // Two tracks told apart by their level: what is heard says how much of each plays.
  AudioClipPtr menu = Constant("menu", 0.25f, 2);
  AudioClipPtr ride = Constant("ride", 0.5f, 2);
};

TEST_F(MusicCrossfadeTest, ANewTrackFadesInWhileTheOldFadesOut) {
  mixer.PlayMusic(menu, 0);
  EXPECT_NEAR(Next(), 0.25f, 1e-6);  // no fade asked for: at once
  EXPECT_EQ(mixer.Music(), menu);

  mixer.PlayMusic(ride, 1.0f);  // one second: 48000 frames
  EXPECT_EQ(mixer.Music(), ride);
  EXPECT_NEAR(Next(), 0.25f, 0.001f);  // starts as the menu alone
  Left(kRate / 2 - 1);
  // Half way: half of each, and never louder than either on its own.
  EXPECT_NEAR(Next(), 0.5f * 0.25f + 0.5f * 0.5f, 0.005f);
  Left(kRate / 2);
  EXPECT_NEAR(Next(), 0.5f, 1e-4);  // the ride alone
  EXPECT_EQ(mixer.PlayingCount(), 1) << "the faded-out track is let go";

  // Asking again for the track that plays changes nothing (the menu's every frame).
  mixer.PlayMusic(ride, 1.0f);
  EXPECT_NEAR(Next(), 0.5f, 1e-4);
  EXPECT_EQ(mixer.PlayingCount(), 1);
}

TEST_F(MusicCrossfadeTest, TheLevelGoesUpSmoothly) {
  mixer.PlayMusic(ride, 0.1f);
  const std::vector<float> fade = Left(kRate / 10);
  float biggestStep = 0;
  for (std::size_t i = 1; i < fade.size(); ++i) {
    EXPECT_GE(fade[i], fade[i - 1]) << "at frame " << i;
    biggestStep = std::max(biggestStep, fade[i] - fade[i - 1]);
  }
  EXPECT_LT(fade.front(), 0.01f);
  EXPECT_LT(biggestStep, 0.5f / 50) << "no jump that clicks";
}

TEST_F(MusicCrossfadeTest, BackToATrackStillFadingOutCarriesItOn) {
  mixer.PlayMusic(menu, 0);
  mixer.PlayMusic(ride, 1.0f);
  Left(kRate / 4);              // the menu is at three quarters
  mixer.PlayMusic(menu, 1.0f);  // and comes back from there, not from silence
  const float now = Next();
  EXPECT_NEAR(now, 0.75f * 0.25f + 0.25f * 0.5f, 0.005f);
  Left(kRate);
  EXPECT_NEAR(Next(), 0.25f, 1e-4);
  EXPECT_EQ(mixer.PlayingCount(), 1);
}

TEST_F(MusicCrossfadeTest, ATrackPlaysAtItsOwnLevelUnderTheMusicGroup) {
  mixer.PlayMusic(menu, 0, 0.5f);
  EXPECT_NEAR(Next(), 0.125f, 1e-6);
  mixer.SetGroupVolume(fl::AudioGroup::Music, 0.5f);
  EXPECT_NEAR(Next(), 0.0625f, 1e-6);
}

TEST_F(MusicCrossfadeTest, NoTrackFadesTheMusicOut) {
  mixer.PlayMusic(menu, 0);
  mixer.PlayMusic(nullptr, 0.5f);
  EXPECT_EQ(mixer.Music(), nullptr);
  Left(kRate / 2 + 64);
  EXPECT_NEAR(Next(), 0.0f, 1e-6);
  EXPECT_EQ(mixer.PlayingCount(), 0);
}

TEST_F(MusicCrossfadeTest, MusicLoopsAndFollowsTheMusicVolumeAtOnce) {
  mixer.PlayMusic(Constant("short", 0.4f, 0.01f), 0);  // 480 frames, looping
  Left(5000);
  EXPECT_NEAR(Next(), 0.4f, 1e-6) << "the track loops";
  mixer.SetGroupVolume(fl::AudioGroup::Music, 0.25f);
  EXPECT_NEAR(Next(), 0.1f, 1e-6) << "the next frame mixed already follows the slider";
  mixer.SetGroupVolume(fl::AudioGroup::Effects, 0);
  EXPECT_NEAR(Next(), 0.1f, 1e-6) << "the effects slider leaves the music alone";
  mixer.SetGroupVolume(fl::AudioGroup::Music, 0);
  EXPECT_NEAR(Next(), 0.0f, 1e-6);
}

TEST_F(MusicCrossfadeTest, LooseEffectsPlayOnceInTheEffectsGroup) {
  mixer.PlayEffect(Constant("click", 0.2f, 0.01f), 0.5f);
  mixer.PlayEffect(Constant("click", 0.2f, 0.02f));
  EXPECT_NEAR(Next(), 0.1f + 0.2f, 1e-6) << "two clicks at once add up";
  mixer.SetGroupVolume(fl::AudioGroup::Music, 0);
  EXPECT_NEAR(Next(), 0.3f, 1e-6);
  mixer.SetGroupVolume(fl::AudioGroup::Effects, 0.5f);
  EXPECT_NEAR(Next(), 0.15f, 1e-6);
  Left(480);
  EXPECT_NEAR(Next(), 0.1f, 1e-6) << "the shorter one has ended";
  Left(480);
  EXPECT_NEAR(Next(), 0.0f, 1e-6);
  EXPECT_EQ(mixer.PlayingCount(), 0);
  mixer.PlayEffect(nullptr);  // nothing to play: nothing happens
  EXPECT_EQ(mixer.PlayingCount(), 0);
}

TEST_F(MusicCrossfadeTest, AHeadlessRunMovesTheFadeOnWithItsFrames) {
  mixer.PlayMusic(menu, 0);
  mixer.PlayMusic(ride, 0.5f);
  t.Frames(60);  // a second of frames, nothing mixed
  EXPECT_EQ(mixer.PlayingCount(), 1) << "the menu has faded out and gone";
  EXPECT_NEAR(Next(), 0.5f, 1e-4);
}

TEST_F(MusicCrossfadeTest, MusicAndClicksGoOnWhileTheGameIsPaused) {
  fl::SceneObject* o =
      t.Build({{"name", "Engine"}, {"components", {{{"type", "AudioSource"}, {"playOnAwake", false}}}}});
  auto* engine = o->GetComponent<fl::AudioSource>();
  engine->clip = Constant("engine", 0.125f, 5);
  engine->Play();
  mixer.PlayMusic(menu, 0);
  t.Frames(1);
  EXPECT_NEAR(Next(), 0.375f, 1e-6);
  t->SetPaused("pause menu", true);
  t.Frames(2);
  EXPECT_NEAR(Next(), 0.25f, 1e-6) << "the engine holds, the music plays on";
  mixer.PlayEffect(Constant("click", 0.5f, 0.01f));
  EXPECT_NEAR(Next(), 0.75f, 1e-6) << "a press in the pause menu is heard";
  t->SetPaused("pause menu", false);
  t.Frames(1);  // the click is over by now
  EXPECT_NEAR(Next(), 0.375f, 1e-6);
}

}  // namespace
