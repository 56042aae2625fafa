// The mixer as the game hears it, through the silent mixer of headless runs: pitch by
// resampling, distance roll-off toward the listener, the volume groups, the ends of single
// plays, loops and one-shots, playing on creation, pausing with the game.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "support/EngineTestRuntime.h"

namespace {

using fl::AudioClip;
using fl::AudioClipPtr;
using fl::AudioSource;

// The length is cut to whole samples: 0.5 s at 44100 Hz gives 22050. The peak of 0.8 stays inside
// full scale, so clipping cannot distort the wave.
AudioClipPtr SineClip(float freq, float seconds, int rate) {
  std::vector<float> s(static_cast<std::size_t>(seconds * rate));
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.8f * std::sin(2.0f * fl::kPi * freq * i / rate);
  return std::make_shared<const AudioClip>("sine", std::move(s), rate);
}

// A flat level makes a mixed frame equal to the level times the gains in force, wherever the clip
// has got to, so tests can compare single frames with a product.
AudioClipPtr ConstantClip(float value, float seconds, int rate = 48000) {
  return std::make_shared<const AudioClip>(
      "dc", std::vector<float>(static_cast<std::size_t>(seconds * rate), value), rate);
}

// Stands in for the renderer's camera: only the component's class name matters to the mixer.
class CameraStandIn : public fl::Component {
 public:
  static constexpr const char* kTypeName = "Camera";
  const fl::ClassInfo& Class() const override { return fl::ClassOf<CameraStandIn>(); }
  static void Describe(fl::ClassBuilder<CameraStandIn>&) {}
};

class AudioMixerTest : public ::testing::Test {
 protected:
  AudioMixerTest() : mixer(fl::AddAudioModule(t.rt(), /*headless=*/true)) {}

  // Builds the source with playOnAwake off, so nothing sounds before the test has set its fields
  // and calls Play. The clip may be null, as it is for a source that plays just one-shots.
  AudioSource* MakeSource(AudioClipPtr clip, const std::string& name = "Source") {
    fl::SceneObject* o =
        t.Build({{"name", name}, {"components", {{{"type", "AudioSource"}, {"playOnAwake", false}}}}});
    auto* s = o->GetComponent<AudioSource>();
    s->clip = std::move(clip);
    return s;
  }
  // Left channel of n mixed frames.
  std::vector<float> Left(int frames) {
    // The mixer returns interleaved stereo, so frame i has its left sample at 2 * i. Rendering
    // also moves the playing sources on, which lets a test run a clip to its end without stepping
    // the game.
    std::vector<float> both = mixer.RenderFrames(frames);
    std::vector<float> left(frames);
    for (int i = 0; i < frames; ++i) left[i] = both[2 * i];
    return left;
  }

  // Must stay declared before mixer: members are initialized in declaration order, and the mixer
  // reference is made from this runtime.
  fltest::EngineTestRuntime t;
  fl::AudioMixer& mixer;
};

TEST_F(AudioMixerTest, HeadlessMixerHasNoDeviceAndReportsInTheDump) {
  EXPECT_FALSE(mixer.HasDevice());
  EXPECT_EQ(mixer.SampleRate(), fl::AudioMixer::kDefaultSampleRate);
  EXPECT_EQ(&fl::AddAudioModule(t.rt(), true), &mixer);  // one mixer per runtime
  AudioSource* s = MakeSource(ConstantClip(0.1f, 1));
  s->Play();
  const fl::Json state = t->StateProviders().at("Audio")();
  EXPECT_EQ(state["playing"], 1);
  EXPECT_EQ(state["sources"], 1);
  EXPECT_EQ(state["device"], false);
}

// A 441 Hz sine made at 44.1 kHz, played by a 48 kHz mixer: pitch p must give p times the
// frequency for 1/p of the length.
TEST_F(AudioMixerTest, PitchScalesFrequencyAndShortensTheClip) {
  const float clipSeconds = 0.5f;
  for (float pitch : {1.0f, 2.0f, 0.5f}) {
    SCOPED_TRACE("pitch " + std::to_string(pitch));
    AudioSource* s = MakeSource(SineClip(441.0f, clipSeconds, 44100));
    s->pitch = pitch;
    s->Play();
    const int rate = mixer.SampleRate();
    // Renders a tenth of a second past the expected end, so that a clip that runs on too long
    // shows up. At pitch 2 that is 12000 + 4800 frames.
    const std::vector<float> out = Left(static_cast<int>(clipSeconds / pitch * rate) + rate / 10);
    int lastSound = -1;
    for (int i = 0; i < static_cast<int>(out.size()); ++i)
      if (std::fabs(out[i]) > 1e-4f) lastSound = i;
    const double heardSeconds = (lastSound + 1) / static_cast<double>(rate);
    // The sine sinks below the threshold close to a zero crossing, so the last audible frame may
    // come a little before the real end. Two periods of the unshifted tone, about 4.5 ms, allow
    // for that.
    EXPECT_NEAR(heardSeconds, clipSeconds / pitch, 2.0 / 441.0);
    // Each rise through zero marks one period. At pitch 2, about 220 rises in 0.25 s give 880 Hz
    // against the expected 882, well within the 1% allowed.
    int rising = 0;
    for (int i = 1; i <= lastSound; ++i)
      if (out[i - 1] < 0 && out[i] >= 0) ++rising;
    EXPECT_NEAR(rising / heardSeconds, 441.0 * pitch, 441.0 * pitch * 0.01);
    EXPECT_FALSE(s->IsPlaying());
    t->Destroy(&s->Object());
    t.Frames(1);
  }
}

TEST_F(AudioMixerTest, LinearRollOffBetweenMinAndMaxDistance) {
  fl::SceneObject* cam = t->CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->GetTransform().SetPosition({0, 0, -10});
  AudioSource* s = MakeSource(ConstantClip(0.5f, 5));
  s->spatial = true;
  s->minDistance = 2;
  s->maxDistance = 10;
  s->loop = true;
  s->Play();
  struct Case {
    float distance;
    float gain;
  };
  // Between the two distances the gain is (max - distance) / (max - min): at 4 it is (10 - 4) / 8
  // = 0.75. Up to the minimum it stays 1, and from the maximum on it is 0.
  for (Case c : {Case{0, 1}, Case{2, 1}, Case{4, 0.75f}, Case{6, 0.5f}, Case{10, 0}, Case{25, 0}}) {
    SCOPED_TRACE("distance " + std::to_string(c.distance));
    // The source shares the camera's y and z, so its x alone is the distance.
    s->GetTransform().SetPosition({c.distance, 0, -10});
    t.Frames(1);  // the mixer follows positions once a frame
    EXPECT_NEAR(s->SpatialGain(), c.gain, 1e-5);
    EXPECT_NEAR(Left(8).back(), 0.5f * c.gain, 1e-4);
  }
  // A plain source ignores the distance.
  s->spatial = false;
  t.Frames(1);
  EXPECT_NEAR(Left(8).back(), 0.5f, 1e-4);
}

// The tag outranks the component: the second object has no camera component at all, yet it becomes
// the listener as soon as it carries the tag. With neither a tagged object nor a camera there is
// no listener.
TEST_F(AudioMixerTest, ListenerIsTheTaggedCameraElseAnyCamera) {
  EXPECT_FALSE(fl::AudioMixer::FindListener(t.rt()).has_value());
  fl::SceneObject* plain = t->CreateObject("Other camera");
  plain->AddComponent<CameraStandIn>();
  plain->GetTransform().SetPosition({3, 0, 0});
  ASSERT_TRUE(fl::AudioMixer::FindListener(t.rt()).has_value());
  EXPECT_EQ(fl::AudioMixer::FindListener(t.rt())->x, 3);
  fl::SceneObject* main = t->CreateObject("Main Camera");
  main->SetTag("MainCamera");
  main->GetTransform().SetPosition({-7, 0, 0});
  EXPECT_EQ(fl::AudioMixer::FindListener(t.rt())->x, -7);
}

TEST_F(AudioMixerTest, MasterAndGroupVolumes) {
  AudioSource* music = MakeSource(ConstantClip(0.4f, 5), "Music");
  music->group = fl::AudioGroup::Music;
  music->volume = 0.5f;
  AudioSource* effect = MakeSource(ConstantClip(0.2f, 5), "Effect");
  music->Play();
  effect->Play();
  // Sources add up after their own gains: 0.4 * 0.5 + 0.2 = 0.4. Halving the music group then
  // takes 0.1 off the sum and leaves the effect alone.
  EXPECT_NEAR(Left(4).back(), 0.4f * 0.5f + 0.2f, 1e-5);
  mixer.SetGroupVolume(fl::AudioGroup::Music, 0.5f);
  EXPECT_NEAR(Left(4).back(), 0.4f * 0.5f * 0.5f + 0.2f, 1e-5);
  // The second source was never given a group, so its falling silent here shows that Effects is
  // the default. The music's 0.1 is left.
  mixer.SetGroupVolume(fl::AudioGroup::Effects, 0);
  EXPECT_NEAR(Left(4).back(), 0.1f, 1e-5);
  mixer.SetMasterVolume(0.5f);
  EXPECT_NEAR(Left(4).back(), 0.05f, 1e-5);
  mixer.SetMasterVolume(3);  // clamped to full
  EXPECT_FLOAT_EQ(mixer.MasterVolume(), 1);
}

// Frames of 1/60 s are 800 frames of the 48 kHz silent mixer: a 0.1 s clip ends after six.
TEST_F(AudioMixerTest, SinglePlaysEndLoopsGoOnAndOneShotsEndOnTheirOwn) {
  AudioSource* once = MakeSource(ConstantClip(0.1f, 0.1f), "Once");
  AudioSource* looped = MakeSource(ConstantClip(0.1f, 0.07f), "Looped");
  // One-shots bring their own clips, so this source needs none, and it counts as playing while at
  // least one of them still sounds.
  AudioSource* shots = MakeSource(nullptr, "Shots");
  looped->loop = true;
  once->Play();
  looped->Play();
  shots->PlayOneShot(ConstantClip(0.1f, 0.1f));
  shots->PlayOneShot(ConstantClip(0.1f, 0.2f), 0.5f);
  EXPECT_TRUE(once->IsPlaying());
  EXPECT_TRUE(shots->IsPlaying());
  t.Frames(5);  // 0.083 s
  EXPECT_TRUE(once->IsPlaying());
  // Five frames have used 4000 of the clip's 4800 samples. The time moves with the game's frames
  // here, as nothing calls RenderFrames.
  EXPECT_NEAR(once->Time(), 5 / 60.0, 1e-4);
  t.Frames(1);  // 0.1 s: the end
  EXPECT_FALSE(once->IsPlaying());
  EXPECT_EQ(once->Time(), 0);
  EXPECT_TRUE(shots->IsPlaying());  // the longer one-shot still sounds
  t.Frames(6);                      // 0.2 s
  EXPECT_FALSE(shots->IsPlaying());
  t.Frames(60);
  EXPECT_TRUE(looped->IsPlaying());
  // The frames run so far are 5 + 1 + 6 + 60 = 72, or 1.2 s. Seventeen rounds of 0.07 s take 1.19
  // s, which leaves the loop 0.01 s into the next.
  EXPECT_NEAR(looped->Time(), std::fmod(72 / 60.0, 0.07), 1e-4);
  EXPECT_EQ(mixer.PlayingCount(), 1);
}

TEST_F(AudioMixerTest, PlayOnCreationFromData) {
  // The first source leaves playOnAwake out and must start by itself, so the default is on. The
  // second turns it off and must stay silent although it has a clip.
  fl::SceneObject* o = t.Build(
      {{"name", "Engine"},
       {"components",
        {{{"type", "AudioSource"}, {"clip", "sounds/engine.wav"}, {"loop", true}, {"group", "effects"}},
         {{"type", "AudioSource"}, {"clip", "impact"}, {"playOnAwake", false}}}}});
  auto sources = o->GetComponents<AudioSource>();
  ASSERT_EQ(sources.size(), 2u);
  EXPECT_TRUE(sources[0]->IsPlaying());
  EXPECT_TRUE(sources[0]->loop);
  EXPECT_FALSE(sources[1]->IsPlaying());
  t.Seconds(2);  // longer than the engine clip: it loops
  EXPECT_TRUE(sources[0]->IsPlaying());
  // A source made from code plays once it has a clip and is played.
  auto* added = o->AddComponent<AudioSource>();
  EXPECT_FALSE(added->IsPlaying());
  added->clip = sources[1]->clip;
  added->Play();
  EXPECT_TRUE(added->IsPlaying());
}

TEST_F(AudioMixerTest, PauseHoldsThePositionAndPlayOrUnPauseResumes) {
  AudioSource* s = MakeSource(ConstantClip(0.3f, 1));
  s->Play();
  t.Frames(3);
  s->Pause();
  const float held = s->Time();
  t.Frames(10);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_TRUE(s->IsPaused());
  // Ten frames would have added about 0.17 s if the position still moved.
  EXPECT_FLOAT_EQ(s->Time(), held);
  EXPECT_EQ(Left(4).back(), 0);
  // On a paused source Play goes on from the held position; on one already playing it goes back to
  // the start.
  s->Play();
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_FLOAT_EQ(s->Time(), held);
  s->Play();  // playing again restarts
  EXPECT_EQ(s->Time(), 0);
  s->Stop();
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioMixerTest, SoundHoldsWhileTheGameIsPaused) {
  AudioSource* s = MakeSource(ConstantClip(0.3f, 1));
  s->Play();
  t.Frames(2);
  const float before = s->Time();
  t->SetPaused("advert", true);
  t.Frames(30);
  EXPECT_FLOAT_EQ(s->Time(), before);
  // Asking the mixer for frames directly must give silence too, so the hold cannot rest on the
  // game's frames alone.
  EXPECT_EQ(Left(4).back(), 0);
  t->SetPaused("advert", false);
  t.Frames(2);
  EXPECT_GT(s->Time(), before);
}

TEST_F(AudioMixerTest, DisabledOrDestroyedSourcesStopAndLeaveTheMixer) {
  AudioSource* a = MakeSource(ConstantClip(0.3f, 1), "A");
  AudioSource* b = MakeSource(ConstantClip(0.3f, 1), "B");
  a->Play();
  b->Play();
  EXPECT_EQ(mixer.SourceCount(), 2);
  // Deactivating acts at once, so no frame is run before the checks. The destroyed source below is
  // checked after a frame.
  a->Object().SetActive(false);
  EXPECT_FALSE(a->IsPlaying());
  EXPECT_EQ(mixer.SourceCount(), 1);
  t->Destroy(&b->Object());
  t.Frames(1);
  EXPECT_EQ(mixer.SourceCount(), 0);
  EXPECT_EQ(Left(4).back(), 0);
}

// Arguments are distance, minimum and maximum: at 2 between 1 and 3 the gain is (3 - 2) / (3 - 1)
// = 0.5. With both radii equal that division would be by zero, so the case needs an answer of its
// own.
TEST(AudioSourceRollOff, Curve) {
  EXPECT_EQ(AudioSource::RollOff(0.5f, 1, 3), 1);
  EXPECT_EQ(AudioSource::RollOff(2, 1, 3), 0.5f);
  EXPECT_EQ(AudioSource::RollOff(3, 1, 3), 0);
  EXPECT_EQ(AudioSource::RollOff(5, 4, 4), 0);  // no room to fade: silent past the radius
}

}  // namespace
