#include "flow/MusicDirector.h"

#include <memory>
#include <string>

#include "platform/audio/AudioMixer.h"
#include "platform/core/DebugLog.h"
#include "platform/core/Runtime.h"
#include "platform/ui/WidgetPressSignal.h"

const fl::AudioClipPtr& MusicDirector::TrackFor(const fl::Runtime& rt) const {
  return rt.FindWithTag("Level") ? rideTrack_ : menuTrack_;
}

void MusicDirector::AfterUpdate(fl::Runtime& rt) {
  mixer_.PlayMusic(TrackFor(rt), kCrossfadeSeconds, kTrackVolume);
}

namespace {

fl::AudioClipPtr LoadSound(fl::Runtime& rt, const std::string& name) {
  std::string error;
  fl::AudioClipPtr clip = fl::AudioClip::Load(rt.Options().gameDataDir, name, &error);
  if (!clip) rt.Log().Warning("Audio: " + name + " stays silent (" + error + ")");
  return clip;
}

}  // namespace

void AddGameSounds(fl::Runtime& rt) {
  fl::AudioMixer* mixer = rt.Module<fl::AudioMixer>();
  if (!mixer) return;
  rt.AddModule(std::make_unique<MusicDirector>(*mixer, LoadSound(rt, "sounds/menumusic.wav"),
                                               LoadSound(rt, "sounds/ridemusic.wav")));
  fl::AudioClipPtr click = LoadSound(rt, "sounds/button.wav");
  rt.AddModule(std::make_unique<fl::WidgetPressSignal>([mixer, click] { mixer->PlayEffect(click, 0.8f); }));
}
