#pragma once
// Chooses the music: the menu track while no level is on the screen, the riding track while one
// is (an object tagged "Level" is placed, in the menu's scene or a level's own). A change of
// track crossfades; the MUSIC volume of the settings turns the whole music group.

#include <functional>
#include <set>
#include <string>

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

  // Loads a track by its name in the game's data; none (and a warning) when it cannot.
  using Loader = std::function<fl::AudioClipPtr(const std::string& name)>;
  static constexpr const char* kMenuTrack = "sounds/menumusic.wav";
  static constexpr const char* kRideTrack = "sounds/ridemusic.wav";

  MusicDirector(fl::AudioMixer& mixer, Loader load) : mixer_(mixer), load_(std::move(load)) {}

  // The name of the track that goes with what the runtime shows now.
  static const char* TrackFor(const fl::Runtime& rt);
  void AfterUpdate(fl::Runtime& rt) override;

 private:
  // A track of a minute is several megabytes of samples: only the one playing is kept, and the
  // one it replaced until its fade is over (a quick way back picks it up where it was).
  struct Track {
    std::string name;
    fl::AudioClipPtr clip;
  };
  void Switch(const char* name, double now);

  fl::AudioMixer& mixer_;
  Loader load_;
  Track current_, previous_;
  double previousUntil_ = 0;
  std::set<std::string> missing_;  // tracks that would not load: not tried again every frame
  long long frames_ = 0;
};

// Installs the music and the click of every pressed widget on the runtime's mixer, with the
// tracks and the click from the game's data. A missing file is a warning and that sound stays
// silent; without a mixer nothing is installed.
void AddGameSounds(fl::Runtime& rt);
