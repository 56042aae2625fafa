#pragma once
// A sound on a scene object: a clip with volume, pitch (played faster or slower, so higher or
// lower), looping, playing on creation, and an optional linear roll-off with the distance to
// the listener (the main camera). The source keeps its play state in a channel that the
// audio module mixes; designers' field changes reach the mixer every frame and on Play.

#include <memory>
#include <optional>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/ClassBuilder.h"
#include "platform/core/Component.h"

namespace fl {

class AudioSource final : public Component {
  FL_COMPONENT(AudioSource)

 public:
  static void Describe(ClassBuilder<AudioSource>& c);

  AudioSource();

  AudioClipPtr clip;
  float volume = 1;  // 0 to 1
  float pitch = 1;   // playback rate: 2 plays an octave higher in half the time
  bool loop = false;
  bool playOnAwake = true;  // starts playing each time it is enabled (on creation first)
  bool spatial = false;     // fade with the distance to the listener
  float minDistance = 1;    // full volume up to here
  float maxDistance = 500;  // silent from here on, linear in between
  AudioGroup group = AudioGroup::Effects;

  // Plays the clip from the start; a paused source carries on where it was instead.
  void Play();
  void Stop();  // stops the clip and every one-shot
  void Pause();
  void UnPause();
  // The clip or a one-shot is sounding (a paused source is not playing).
  bool IsPlaying() const;
  bool IsPaused() const;
  // Plays another clip over whatever the source plays, with the source's volume, pitch and
  // roll-off scaled by volumeScale; it ends on its own.
  void PlayOneShot(AudioClipPtr oneShot, float volumeScale = 1);
  // Play position of the clip, in seconds.
  float Time() const;
  void SetTime(float seconds);
  // The roll-off factor applied at the last frame (1 for a plain source).
  float SpatialGain() const;

  static float RollOff(float distance, float minDistance, float maxDistance);

  void OnEnable() override;
  void OnDisable() override;

  // For the mixer: the channel it mixes, and the per-frame refresh of fields and roll-off.
  const AudioMixer::Channel* ChannelForMixer() const { return channel_.get(); }
  void UpdateSpatialGain(const std::optional<Vector3>& listener);

 private:
  std::unique_lock<std::mutex> LockChannel() const;
  // Copies the designer fields into the channel; the caller holds the lock.
  void SyncLocked(float spatialGain);
  float ComputeSpatialGain(const std::optional<Vector3>& listener) const;

  AudioMixer* mixer_ = nullptr;
  std::shared_ptr<AudioMixer::Channel> channel_;
};

}  // namespace fl
