/*
 * Turns calls and field values on a scene object into the state of one channel, shared with the
 * mixer while the source is enabled. SyncLocked copies the fields in, from Play, PlayOneShot and
 * the mixer's per-frame UpdateSpatialGain. The mixer's lock is not recursive, so a method holding
 * it must not call another that locks; gain is therefore worked out first.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/core/Runtime.h"

namespace fl {

void AudioSource::Describe(ClassBuilder<AudioSource>& c) {
  c.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("spatial", &AudioSource::spatial)
      .Field("minDistance", &AudioSource::minDistance)
      .Field("maxDistance", &AudioSource::maxDistance)
      .Field("group", &AudioSource::group)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop)
      .Method("Pause", &AudioSource::Pause)
      .Method("UnPause", &AudioSource::UnPause);
}

AudioSource::AudioSource() : channel_(std::make_shared<AudioMixer::Channel>()) {}

// Without a mixer the lock comes back empty and guards nothing: a detached channel is not being
// mixed.
std::unique_lock<std::mutex> AudioSource::LockChannel() const {
  return mixer_ ? mixer_->Lock() : std::unique_lock<std::mutex>();
}

float AudioSource::RollOff(float distance, float minDistance, float maxDistance) {
  // Tested first, so a maxDistance not above minDistance gives a hard cut at minDistance. With 1
  // and 500, a distance of 250.5 gives 1 - 249.5 / 499 = 0.5.
  if (distance <= minDistance) return 1.0f;
  if (distance >= maxDistance || maxDistance <= minDistance) return 0.0f;
  return 1.0f - (distance - minDistance) / (maxDistance - minDistance);
}

float AudioSource::ComputeSpatialGain(const std::optional<Vector3>& listener) const {
  if (!spatial || !listener) return 1.0f;
  return RollOff(Vector3::Distance(GetTransform().Position(), *listener), minDistance, maxDistance);
}

void AudioSource::SyncLocked(float spatialGain) {
  AudioMixer::Channel& ch = *channel_;
  if (ch.clip != clip) {
    // A new clip replaces the old one: the old one stops, like swapping a tape.
    ch.clip = clip;
    // The old position counts samples of the old clip and means nothing in the new one.
    ch.position = 0;
    ch.playing = false;
  }
  ch.volume = volume;
  ch.pitch = pitch;
  ch.loop = loop;
  ch.group = group;
  ch.spatialGain = spatialGain;
}

void AudioSource::UpdateSpatialGain(const std::optional<Vector3>& listener) {
  const float gain = ComputeSpatialGain(listener);
  auto lock = LockChannel();
  SyncLocked(gain);
}

void AudioSource::Play() {
  const float gain = ComputeSpatialGain(mixer_ ? AudioMixer::FindListener(Rt()) : std::nullopt);
  auto lock = LockChannel();
  SyncLocked(gain);
  AudioMixer::Channel& ch = *channel_;
  // Resumes only if something is left to sound, and a waiting one-shot is enough. A source paused
  // while idle, or whose clip was just swapped, falls through and starts from 0.
  if (ch.paused) {
    ch.paused = false;
    if (ch.playing || !ch.oneShots.empty()) return;
  }
  ch.position = 0;
  ch.playing = ch.clip != nullptr && ch.clip->SampleCount() > 0;
}

void AudioSource::Stop() {
  auto lock = LockChannel();
  channel_->playing = false;
  channel_->paused = false;
  channel_->position = 0;
  channel_->oneShots.clear();
}

void AudioSource::Pause() {
  auto lock = LockChannel();
  channel_->paused = true;
}

void AudioSource::UnPause() {
  auto lock = LockChannel();
  channel_->paused = false;
}

bool AudioSource::IsPlaying() const {
  auto lock = LockChannel();
  return channel_->Audible();
}

bool AudioSource::IsPaused() const {
  auto lock = LockChannel();
  return channel_->paused;
}

void AudioSource::PlayOneShot(AudioClipPtr oneShot, float volumeScale) {
  if (!oneShot || oneShot->SampleCount() == 0) return;
  const float gain = ComputeSpatialGain(mixer_ ? AudioMixer::FindListener(Rt()) : std::nullopt);
  auto lock = LockChannel();
  SyncLocked(gain);
  channel_->oneShots.push_back({std::move(oneShot), 0.0, std::max(0.0f, volumeScale)});
}

float AudioSource::Time() const {
  auto lock = LockChannel();
  const auto& ch = *channel_;
  return ch.clip ? static_cast<float>(ch.position / ch.clip->SampleRate()) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
  auto lock = LockChannel();
  auto& ch = *channel_;
  if (!ch.clip) return;
  const double n = ch.clip->SampleCount();
  // Stays on a real sample: 2 seconds into a 48000-sample clip at 48000 Hz gives 47999. The inner
  // max keeps the bounds in order for an empty clip.
  ch.position = std::clamp(static_cast<double>(seconds) * ch.clip->SampleRate(), 0.0, std::max(0.0, n - 1));
}

float AudioSource::SpatialGain() const {
  auto lock = LockChannel();
  return channel_->spatialGain;
}

void AudioSource::OnEnable() {
  mixer_ = Rt().Module<AudioMixer>();
  if (mixer_) mixer_->Attach(*this, channel_);
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  // Runs while mixer_ is still set, so the channel is cleared under the mixer's lock.
  Stop();
  if (mixer_) mixer_->Detach(*this);
  mixer_ = nullptr;
}

}  // namespace fl
