/*
 * Makes audio sources creatable from data and installs a single mixer as a runtime module, whose
 * state the dump reads through a provider.
 */
#include "platform/audio/AudioComponents.h"

#include <memory>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Runtime.h"

namespace fl {

void RegisterAudioComponents(ComponentRegistry& registry) { registry.Register<AudioSource>(); }

AudioMixer& AddAudioModule(Runtime& rt, bool headless) {
  // A repeated call ignores its headless argument and adds no second provider.
  if (AudioMixer* existing = rt.Module<AudioMixer>()) return *existing;
  AudioMixer* mixer = rt.AddModule(std::make_unique<AudioMixer>(rt.Log(), headless));
  rt.AddStateProvider("Audio", [mixer] {
    return Json{{"device", mixer->HasDevice()},
                {"sources", mixer->SourceCount()},
                {"playing", mixer->PlayingCount()}};
  });
  return *mixer;
}

}  // namespace fl
