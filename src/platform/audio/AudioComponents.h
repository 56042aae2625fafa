#pragma once
// The sound components the data files may name, and the audio module.

namespace fl {

class AudioMixer;
class ComponentRegistry;
class Runtime;

// AudioSource.
void RegisterAudioComponents(ComponentRegistry& registry);

// Adds the mixer to the runtime (silent when headless or when no sound device opens) and its
// entry "Audio" of the dump: how many sources are attached and how many are playing.
AudioMixer& AddAudioModule(Runtime& rt, bool headless);

}  // namespace fl
