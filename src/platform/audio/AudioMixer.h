#pragma once
// The audio module: mixes every playing source into the sound device. Sources hand the mixer
// a Channel (clip, play position, volume, pitch); the device's audio thread mixes the channels
// under the mixer's lock. Without a device (headless runs, no sound hardware, a device that
// will not open) the mixer is silent but still moves every channel on with the wall clock of
// the frames, so a clip ends and IsPlaying changes exactly as it would with sound.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/EngineModule.h"
#include "platform/core/Math.h"

struct SDL_Thread;

namespace fl {

class AudioSource;
class DebugLog;
class Runtime;

// The two volume groups the settings screens turn up and down.
enum class AudioGroup { Effects = 0, Music = 1 };

class AudioMixer final : public EngineModule {
 public:
  static constexpr int kDefaultSampleRate = 48000;
  static constexpr int kGroupCount = 2;

  // What one source plays. Read and written only under the mixer's lock.
  struct Channel {
    struct OneShot {
      AudioClipPtr clip;
      double position = 0;  // in samples of the clip
      float volumeScale = 1;
    };
    AudioClipPtr clip;
    double position = 0;  // in samples of the clip
    bool playing = false;
    bool paused = false;
    bool loop = false;
    float volume = 1;
    float pitch = 1;
    float spatialGain = 1;  // distance roll-off toward the listener, 1 for plain sources
    AudioGroup group = AudioGroup::Effects;
    std::vector<OneShot> oneShots;
    // A crossfade: the level it has reached (0 to 1) and how much it moves per mixed frame.
    // A fade-out that reaches 0 stops the channel.
    float fade = 1;
    float fadeStep = 0;
    bool ownedByMixer = false;  // the music and the loose effects, not a source's

    bool Audible() const { return !paused && (playing || !oneShots.empty()); }
  };

  // headless: never touch the sound device. Otherwise the device is opened on a thread of its
  // own, so a sound system that is slow to answer (or, without a sound card, slow to give up)
  // does not hold back the first frame; until it is open the mixer is silent, as without a
  // device. The first frame after the opening ends takes the device (see Render); when the
  // opening failed the mixer logs a warning and stays silent.
  AudioMixer(DebugLog& log, bool headless, int sampleRate = kDefaultSampleRate);
  ~AudioMixer() override;
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  bool HasDevice() const { return device_ != 0; }
  // True while the device is still being opened.
  bool Opening() const { return opener_ != nullptr; }
  int SampleRate() const { return sampleRate_; }

  void SetMasterVolume(float volume);
  float MasterVolume() const;
  void SetGroupVolume(AudioGroup group, float volume);
  float GroupVolume(AudioGroup group) const;

  // Mixes `frames` stereo frames (interleaved left, right) into out, overwriting it, and moves
  // every channel on by that much. The audio thread calls this; a silent mixer calls it once a
  // frame; tests call it to hear what the sources would play.
  void Mix(float* out, int frames);
  std::vector<float> RenderFrames(int frames);

  // The music: one looping track at a time in the music group. A new track fades in over
  // fadeSeconds while the one before fades out; asking for the track already playing carries
  // it on where it is; null fades the music out. volume sets the track's level under the
  // music group's (so it sits under the effects).
  void PlayMusic(AudioClipPtr clip, float fadeSeconds, float volume = 1);
  AudioClipPtr Music() const;
  // A sound of no object in the scene (a button's click), in the effects group.
  void PlayEffect(AudioClipPtr clip, float volume = 1);

  // The lock that guards every Channel.
  std::unique_lock<std::mutex> Lock() const { return std::unique_lock<std::mutex>(mutex_); }

  // Sources join while enabled (main thread only).
  void Attach(AudioSource& source, std::shared_ptr<Channel> channel);
  void Detach(AudioSource& source);
  int SourceCount() const { return static_cast<int>(sources_.size()); }
  int PlayingCount() const;

  // Where the listener stands: the object tagged "MainCamera", else the first object with a
  // "Camera" component; none when there is neither.
  static std::optional<Vector3> FindListener(const Runtime& rt);

  // Frame hooks: follow the listener and the sources' positions, hold the sources' sound while
  // the game clock is paused (the music and loose effects go on), and move a silent mixer on.
  void Render(Runtime& rt) override;
  void EndFrame(Runtime& rt) override;

 private:
  static void DeviceCallback(void* self, std::uint8_t* stream, int bytes);
  // The opening thread's work, and the main thread taking its result once it is done.
  void OpenDevice();
  void TakeOpenedDevice();
  void MixChannel(Channel& ch, float* out, int frames, float groupGain);
  void MixFading(Channel& ch, float* out, int frames, float groupGain);
  // Lets go of the mixer's own channels that have finished; the caller holds the lock.
  void DropFinishedLocked();

  DebugLog& log_;
  std::uint32_t device_ = 0;
  bool audioSubsystem_ = false;
  // Written by the opening thread before it sets opened_, read by the main thread after. An SDL
  // thread, so that SDL lets go of what it keeps for the thread (its error text) when it ends.
  SDL_Thread* opener_ = nullptr;
  std::atomic<bool> opened_{false};
  bool taken_ = false;  // the opening's result has been taken (main thread)
  std::uint32_t openedDevice_ = 0;
  int openedRate_ = 0;
  std::string openError_;
  int sampleRate_;
  mutable std::mutex mutex_;
  float master_ = 1;
  float groups_[kGroupCount] = {1, 1};
  bool suspended_ = false;
  std::vector<std::shared_ptr<Channel>> channels_;  // guarded by mutex_
  std::vector<AudioSource*> sources_;               // main thread only
  AudioClipPtr music_;                              // guarded by mutex_
  std::shared_ptr<Channel> effects_;                // guarded by mutex_
  long long mixedFrames_ = 0;                       // what a silent mixer has mixed since the runtime started
};

// A group is written "effects" or "music" in data.
template <>
struct FieldCodec<AudioGroup> {
  static void Set(AudioGroup& m, const Json& v, LoadContext& ctx);
  static Json Get(const AudioGroup& m) { return m == AudioGroup::Music ? "music" : "effects"; }
};

}  // namespace fl
