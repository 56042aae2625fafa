#pragma once
// A sound the mixer plays: mono float samples at their own sample rate. Clips are immutable
// once made and shared (the audio thread keeps the ones it is playing alive), so sources,
// behaviours and the mixer pass them around as AudioClipPtr.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ClassBuilder.h"

namespace fl {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
 public:
  AudioClip(std::string name, std::vector<float> samples, int sampleRate);

  // Reads a WAV file of any format SDL understands and mixes it down to mono float.
  // Returns null and fills error when the file is missing or not a WAV.
  static AudioClipPtr FromWavFile(const std::filesystem::path& file, const std::string& name,
                                  std::string* error = nullptr);
  // A clip of the game's data by name: "sounds/engine.wav", or the short forms "engine.wav"
  // and "engine" for files under sounds/. Names that leave the data folder (absolute paths,
  // "..") are refused. Loaded clips are shared while anything still holds them.
  static AudioClipPtr Load(const std::filesystem::path& gameDataDir, const std::string& name,
                           std::string* error = nullptr);
  // The path inside the data folder a name stands for ("engine" -> "sounds/engine.wav"), or
  // empty when the name is not allowed.
  static std::filesystem::path ResolveName(const std::string& name);

  const std::string& Name() const { return name_; }
  const std::vector<float>& Samples() const { return samples_; }
  int SampleRate() const { return sampleRate_; }
  int SampleCount() const { return static_cast<int>(samples_.size()); }
  double Length() const { return sampleRate_ > 0 ? static_cast<double>(samples_.size()) / sampleRate_ : 0.0; }

 private:
  std::string name_;
  std::vector<float> samples_;
  int sampleRate_;
};

// A clip field names a file of the game's data ("sounds/engine.wav"); null means no clip.
// A name that does not load is a bad data file.
template <>
struct FieldCodec<AudioClipPtr> {
  static void Set(AudioClipPtr& m, const Json& v, LoadContext& ctx);
  static Json Get(const AudioClipPtr& m) { return m ? Json(m->Name()) : Json(nullptr); }
};

}  // namespace fl
