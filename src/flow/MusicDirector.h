#pragma once
// Chooses the music: the menu track while no level is on the screen, the riding track while one
// is (an object tagged "Level" is placed, in the menu's scene or a level's own). A change of
// track crossfades; the MUSIC volume of the settings turns the whole music group.

#include "platform/audio/AudioClip.h"
#include "platform/core/EngineModule.h"

namespace fl {
class AudioMixer;
class Runtime;
}  // namespace fl

class MusicDirector final : public fl::EngineModule {
 public:
  static constexpr float kCrossfadeSeconds = 1.5f;
  // The tracks play at this level under the MUSIC slider, so that the music sits under the
  // engine and the crashes instead of pushing the mix into clipping.
  static constexpr float kTrackVolume = 0.5f;

  MusicDirector(fl::AudioMixer& mixer, fl::AudioClipPtr menuTrack, fl::AudioClipPtr rideTrack)
      : mixer_(mixer), menuTrack_(std::move(menuTrack)), rideTrack_(std::move(rideTrack)) {}

  // The track that goes with what the runtime shows now.
  const fl::AudioClipPtr& TrackFor(const fl::Runtime& rt) const;
  void AfterUpdate(fl::Runtime& rt) override;

 private:
  fl::AudioMixer& mixer_;
  fl::AudioClipPtr menuTrack_;
  fl::AudioClipPtr rideTrack_;
};

// Installs the music and the click of every pressed widget on the runtime's mixer, with the
// tracks and the click from the game's data. A missing file is a warning and that sound stays
// silent; without a mixer nothing is installed.
void AddGameSounds(fl::Runtime& rt);
