#include "platform/audio/AudioMixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/DebugLog.h"
#include "platform/core/Runtime.h"

namespace fl {

namespace {
// About 10 ms at 48 kHz: short enough that a crash sound starts with the crash.
constexpr int kDeviceBufferFrames = 512;
// A silent mixer mixes at most this much per frame: a long stall (a debugger, a slow
// machine) must not turn into seconds of mixing.
constexpr double kMaxSilentSeconds = 0.25;
// A crossfade changes its level in steps this long (about 1.3 ms): too short to hear as steps.
constexpr int kFadeChunkFrames = 64;
}  // namespace

AudioMixer::AudioMixer(DebugLog& log, bool headless, int sampleRate)
    : log_(log), sampleRate_(sampleRate > 0 ? sampleRate : kDefaultSampleRate) {
  if (headless) return;
  // The driver starts here, on the main thread, with the rest of SDL; only the device's opening,
  // the part that waits on the sound system, goes to the thread.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log_.Warning(std::string("Audio: no sound driver, playing silently (") + SDL_GetError() + ")");
    return;
  }
  audioSubsystem_ = true;
  opener_ = SDL_CreateThread(
      [](void* self) {
        static_cast<AudioMixer*>(self)->OpenDevice();
        return 0;
      },
      "flipline audio open", this);
  // No thread to be had: the device is opened here and now.
  if (!opener_) OpenDevice();
}

AudioMixer::~AudioMixer() {
  if (opener_) SDL_WaitThread(opener_, nullptr);
  // A device opened but never taken (the game ended first) is closed all the same.
  const std::uint32_t device = device_ != 0 ? device_ : openedDevice_;
  if (device != 0) SDL_CloseAudioDevice(device);
  if (audioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioMixer::OpenDevice() {
  SDL_AudioSpec want{};
  SDL_AudioSpec have{};
  want.freq = sampleRate_;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = kDeviceBufferFrames;
  want.callback = &AudioMixer::DeviceCallback;
  want.userdata = this;
  // SDL converts format and channel count for us; only the rate may differ (the mixer
  // resamples every clip anyway). The device starts paused: nothing is mixed into it before the
  // main thread takes it.
  openedDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (openedDevice_ == 0)
    openError_ = SDL_GetError();
  else
    openedRate_ = have.freq;
  opened_.store(true, std::memory_order_release);
}

void AudioMixer::TakeOpenedDevice() {
  if (taken_ || !opened_.load(std::memory_order_acquire)) return;
  taken_ = true;
  if (opener_) SDL_WaitThread(opener_, nullptr);
  opener_ = nullptr;
  if (openedDevice_ == 0) {
    // The driver stays up until the mixer goes: shutting it down now would wait on its
    // device-watching thread in the middle of a frame.
    log_.Warning("Audio: no sound device, playing silently (" + openError_ + ")");
    return;
  }
  {
    auto lock = Lock();
    device_ = openedDevice_;
    openedDevice_ = 0;
    sampleRate_ = openedRate_;
  }
  log_.Info("Audio: device open at " + std::to_string(sampleRate_) + " Hz");
  SDL_PauseAudioDevice(device_, 0);
}

void AudioMixer::DeviceCallback(void* self, std::uint8_t* stream, int bytes) {
  auto* mixer = static_cast<AudioMixer*>(self);
  mixer->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

void AudioMixer::SetMasterVolume(float volume) {
  auto lock = Lock();
  master_ = Clamp01(volume);
}

float AudioMixer::MasterVolume() const {
  auto lock = Lock();
  return master_;
}

void AudioMixer::SetGroupVolume(AudioGroup group, float volume) {
  auto lock = Lock();
  groups_[static_cast<int>(group) & 1] = Clamp01(volume);
}

float AudioMixer::GroupVolume(AudioGroup group) const {
  auto lock = Lock();
  return groups_[static_cast<int>(group) & 1];
}

namespace {

// The clip's value between samples, by straight-line interpolation. A looping clip wraps to
// its start; past the end of a single play there is silence.
inline float SampleAt(const std::vector<float>& s, double position, bool loop) {
  const std::size_t n = s.size();
  const auto i0 = static_cast<std::size_t>(position);
  if (i0 >= n) return 0.0f;
  const float frac = static_cast<float>(position - static_cast<double>(i0));
  const float a = s[i0];
  const float b = i0 + 1 < n ? s[i0 + 1] : (loop ? s[0] : 0.0f);
  return a + (b - a) * frac;
}

// Plays one clip into out; returns false once a single play has run past its end. Without out
// the clip only moves on, as far as playing it would take it (headless runs): in one step
// rather than sample by sample, which lands within a rounding of the same place.
bool PlayInto(const AudioClip& clip, double& position, bool loop, double step, float gain, float* out,
              int frames) {
  const auto& s = clip.Samples();
  const double n = static_cast<double>(s.size());
  if (n <= 0) return false;
  if (!out) {
    if (frames <= 0) return true;
    position += step * frames;
    if (position < n) return true;
    if (!loop) {
      position = 0;
      return false;
    }
    position = std::fmod(position, n);
    return true;
  }
  for (int i = 0; i < frames; ++i) {
    const float v = SampleAt(s, position, loop) * gain;
    out[2 * i] += v;
    out[2 * i + 1] += v;
    position += step;
    if (position >= n) {
      if (!loop) {
        position = 0;
        return false;
      }
      position = std::fmod(position, n);
    }
  }
  return true;
}

}  // namespace

void AudioMixer::MixFading(Channel& ch, float* out, int frames, float groupGain) {
  const float step = ch.fadeStep;
  ch.fadeStep = 0;
  for (int done = 0; done < frames && (ch.playing || !ch.oneShots.empty());) {
    const int chunk = std::min(kFadeChunkFrames, frames - done);
    MixChannel(ch, out ? out + 2 * static_cast<std::size_t>(done) : nullptr, chunk, groupGain);
    done += chunk;
    ch.fade = Clamp01(ch.fade + step * static_cast<float>(chunk));
    if (step < 0 && ch.fade <= 0) {
      ch.playing = false;
      ch.oneShots.clear();
      return;
    }
    if (step > 0 && ch.fade >= 1) {
      if (done < frames)
        MixChannel(ch, out ? out + 2 * static_cast<std::size_t>(done) : nullptr, frames - done, groupGain);
      return;
    }
  }
  if (ch.playing || !ch.oneShots.empty()) ch.fadeStep = step;
}

void AudioMixer::MixChannel(Channel& ch, float* out, int frames, float groupGain) {
  if (ch.paused) return;
  if (ch.fadeStep != 0) {
    MixFading(ch, out, frames, groupGain);
    return;
  }
  const float gain = groupGain * Clamp01(ch.volume) * ch.spatialGain * ch.fade;
  const double rateRatio = 1.0 / static_cast<double>(sampleRate_);
  const double pitch = std::max(0.0f, ch.pitch);
  if (ch.playing && ch.clip) {
    const double step = ch.clip->SampleRate() * rateRatio * pitch;
    if (!PlayInto(*ch.clip, ch.position, ch.loop, step, gain, out, frames)) ch.playing = false;
  } else {
    ch.playing = false;
  }
  for (auto it = ch.oneShots.begin(); it != ch.oneShots.end();) {
    const double step = it->clip->SampleRate() * rateRatio * pitch;
    if (PlayInto(*it->clip, it->position, false, step, gain * it->volumeScale, out, frames)) {
      ++it;
    } else {
      it = ch.oneShots.erase(it);
    }
  }
}

void AudioMixer::Mix(float* out, int frames) {
  if (frames <= 0) return;
  std::fill(out, out + 2 * static_cast<std::size_t>(frames), 0.0f);
  auto lock = Lock();
  for (auto& ch : channels_) {
    // While the game is paused its sounds hold where they are; the music and the clicks of the
    // pause menu go on.
    if (suspended_ && !ch->ownedByMixer) continue;
    MixChannel(*ch, out, frames, master_ * groups_[static_cast<int>(ch->group) & 1]);
  }
  for (int i = 0; i < 2 * frames; ++i) out[i] = Clamp(out[i], -1.0f, 1.0f);
}

void AudioMixer::DropFinishedLocked() {
  std::erase_if(channels_, [this](const std::shared_ptr<Channel>& c) {
    return c->ownedByMixer && c != effects_ && !c->playing && c->oneShots.empty();
  });
}

void AudioMixer::PlayMusic(AudioClipPtr clip, float fadeSeconds, float volume) {
  auto lock = Lock();
  if (clip == music_) return;
  const float step = fadeSeconds > 0 ? 1.0f / (fadeSeconds * static_cast<float>(sampleRate_)) : 1.0f;
  music_ = clip;
  bool resumed = false;
  for (auto& ch : channels_) {
    if (!ch->ownedByMixer || ch == effects_ || !ch->playing) continue;
    if (clip && !resumed && ch->clip == clip) {
      // Back to a track that is still fading out: it fades in again from where it is.
      ch->fadeStep = step;
      ch->volume = Clamp01(volume);
      resumed = true;
    } else {
      ch->fadeStep = -step;
    }
  }
  if (!clip || resumed) return;
  auto ch = std::make_shared<Channel>();
  ch->clip = std::move(clip);
  ch->playing = true;
  ch->loop = true;
  ch->group = AudioGroup::Music;
  ch->volume = Clamp01(volume);
  ch->ownedByMixer = true;
  ch->fade = fadeSeconds > 0 ? 0.0f : 1.0f;
  ch->fadeStep = fadeSeconds > 0 ? step : 0.0f;
  channels_.push_back(std::move(ch));
}

AudioClipPtr AudioMixer::Music() const {
  auto lock = Lock();
  return music_;
}

void AudioMixer::PlayEffect(AudioClipPtr clip, float volume) {
  if (!clip) return;
  auto lock = Lock();
  if (!effects_) {
    effects_ = std::make_shared<Channel>();
    effects_->ownedByMixer = true;
    channels_.push_back(effects_);
  }
  effects_->oneShots.push_back({std::move(clip), 0.0, Clamp01(volume)});
}

std::vector<float> AudioMixer::RenderFrames(int frames) {
  std::vector<float> out(2 * static_cast<std::size_t>(std::max(frames, 0)));
  Mix(out.data(), frames);
  return out;
}

void AudioMixer::Attach(AudioSource& source, std::shared_ptr<Channel> channel) {
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
  auto lock = Lock();
  if (std::find(channels_.begin(), channels_.end(), channel) == channels_.end())
    channels_.push_back(std::move(channel));
}

void AudioMixer::Detach(AudioSource& source) {
  std::erase(sources_, &source);
  const Channel* ch = source.ChannelForMixer();
  auto lock = Lock();
  std::erase_if(channels_, [ch](const std::shared_ptr<Channel>& c) { return c.get() == ch; });
}

int AudioMixer::PlayingCount() const {
  auto lock = Lock();
  return static_cast<int>(std::count_if(channels_.begin(), channels_.end(),
                                        [](const std::shared_ptr<Channel>& c) { return c->Audible(); }));
}

std::optional<Vector3> AudioMixer::FindListener(const Runtime& rt) {
  if (SceneObject* cam = rt.FindWithTag("MainCamera")) return cam->GetTransform().Position();
  for (const auto& o : rt.AllObjects()) {
    if (!o->Born() || !o->ActiveInHierarchy() || o->IsBeingDestroyed()) continue;
    for (const auto& c : o->Components()) {
      if (!c->IsBeingDestroyed() && c->Enabled() && c->Class().name == "Camera")
        return o->GetTransform().Position();
    }
  }
  return std::nullopt;
}

void AudioMixer::Render(Runtime& rt) {
  TakeOpenedDevice();
  const std::optional<Vector3> listener = FindListener(rt);
  for (AudioSource* s : sources_) s->UpdateSpatialGain(listener);
  auto lock = Lock();
  suspended_ = rt.Paused();
}

void AudioMixer::EndFrame(Runtime& rt) {
  {
    // Here rather than on the audio thread, which should never wait for a clip to be freed.
    auto lock = Lock();
    DropFinishedLocked();
  }
  if (device_ != 0) return;  // the device's thread keeps the time
  // Counted from the wall clock of the frames as a whole, so rounding never drifts and a
  // clip ends on the same frame in every run.
  const auto target = static_cast<long long>(std::floor(rt.RealTime() * sampleRate_ + 1e-6));
  long long frames = target - mixedFrames_;
  mixedFrames_ = target;
  frames = std::min(frames, static_cast<long long>(kMaxSilentSeconds * sampleRate_));
  // Nobody hears a headless run: its clips move on in the same chunks as a device would take
  // them, without making the samples (that was most of the mixer's cost in a frame).
  auto lock = Lock();
  while (frames > 0) {
    const int chunk = static_cast<int>(std::min<long long>(frames, kDeviceBufferFrames));
    for (auto& ch : channels_)
      if (!suspended_ || ch->ownedByMixer) MixChannel(*ch, nullptr, chunk, 0);
    frames -= chunk;
  }
  DropFinishedLocked();
}

void FieldCodec<AudioGroup>::Set(AudioGroup& m, const Json& v, LoadContext& ctx) {
  if (v.is_string()) {
    const auto s = v.get<std::string>();
    if (s == "effects") {
      m = AudioGroup::Effects;
      return;
    }
    if (s == "music") {
      m = AudioGroup::Music;
      return;
    }
  }
  detail::FailType(ctx, "\"effects\" or \"music\"", v);
}

}  // namespace fl
