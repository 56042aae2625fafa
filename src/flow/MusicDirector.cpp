/*
 * After each update, compares the track that fits the scene with the current one, switches when
 * they differ, and hands the current clip to the mixer with the fade time. AddGameSounds wires
 * this up, along with the click of pressed widgets, and does so once the mixer module is there.
 */
#include "flow/MusicDirector.h"

#include <memory>
#include <string>

#include "platform/audio/AudioMixer.h"
#include "platform/core/DebugLog.h"
#include "platform/core/Runtime.h"
#include "platform/ui/WidgetPressSignal.h"

const char* MusicDirector::TrackFor(const fl::Runtime& rt) {
  return rt.FindWithTag("Level") ? kRideTrack : kMenuTrack;
}

void MusicDirector::Switch(const char* name, double now) {
  // Going back within the 1.5 second fade swaps the two tracks, so the clip still in memory is
  // used again without a load.
  if (previous_.name == name) {
    std::swap(current_, previous_);
  } else {
    previous_ = std::move(current_);
    current_ = {name, nullptr};
    if (!missing_.count(name)) current_.clip = load_(name);
    // Remembering the name makes later switches to this track skip the loader and keep a null
    // clip.
    if (!current_.clip) missing_.insert(name);
  }
  previousUntil_ = now + kCrossfadeSeconds;
}

void MusicDirector::AfterUpdate(fl::Runtime& rt) {
  // The first frame goes out before a track is read, so the game's first picture never waits
  // on the music (which fades in anyway).
  if (++frames_ < 2) return;
  const char* wanted = TrackFor(rt);
  if (current_.name != wanted) Switch(wanted, rt.RealTime());
  if (previous_.clip && rt.RealTime() >= previousUntil_) previous_ = {};
  mixer_.PlayMusic(current_.clip, kCrossfadeSeconds, kTrackVolume);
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
  rt.AddModule(std::make_unique<MusicDirector>(
      *mixer, [&rt](const std::string& name) { return LoadSound(rt, name); }));
  fl::AudioClipPtr click = LoadSound(rt, "sounds/button.wav");
  rt.AddModule(std::make_unique<fl::WidgetPressSignal>([mixer, click] { mixer->PlayEffect(click, 0.8f); }));
}
