#include "platform/audio/AudioClip.h"

#include <SDL.h>

#include <cstring>
#include <map>
#include <mutex>

#include "platform/core/DataFile.h"
#include "platform/core/Runtime.h"

namespace fl {

namespace {
// Largest sound file read: minutes of sound, far past any of the game's few-second clips.
constexpr std::size_t kMaxFileBytes = 256 * 1024 * 1024;
}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(sampleRate > 0 ? sampleRate : 1) {}

AudioClipPtr AudioClip::FromWavFile(const std::filesystem::path& file, const std::string& name,
                                    std::string* error) {
  auto fail = [error](const std::string& why) -> AudioClipPtr {
    if (error) *error = why;
    return nullptr;
  };
  // Read by the game, not by SDL: only a regular file is opened, so a pipe or a device in place
  // of a sound is refused instead of hanging the start.
  std::string bytes, why;
  if (!DataFile::Read(file, kMaxFileBytes, bytes, why))
    return fail("cannot read sound \"" + file.string() + "\": " + why);
  SDL_AudioSpec wav;
  Uint8* raw = nullptr;
  Uint32 rawBytes = 0;
  if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, &wav, &raw,
                      &rawBytes)) {
    return fail("cannot read sound \"" + file.string() + "\": " + SDL_GetError());
  }
  const int channels = wav.channels > 0 ? wav.channels : 1;

  // Let SDL turn whatever sample format the file has into floats, keeping rate and channels;
  // the mixer resamples while it plays, so the clip keeps the rate it was made at.
  SDL_AudioCVT cvt;
  int built = SDL_BuildAudioCVT(&cvt, wav.format, static_cast<Uint8>(channels), wav.freq, AUDIO_F32SYS,
                                static_cast<Uint8>(channels), wav.freq);
  if (built < 0) {
    SDL_FreeWAV(raw);
    return fail("unsupported sound format in \"" + file.string() + "\": " + SDL_GetError());
  }
  std::vector<Uint8> work(static_cast<std::size_t>(rawBytes) * (cvt.len_mult > 0 ? cvt.len_mult : 1));
  std::memcpy(work.data(), raw, rawBytes);
  SDL_FreeWAV(raw);
  int floatBytes = static_cast<int>(rawBytes);
  if (built > 0) {
    cvt.buf = work.data();
    cvt.len = static_cast<int>(rawBytes);
    if (SDL_ConvertAudio(&cvt) != 0) return fail("cannot convert sound \"" + file.string() + "\"");
    floatBytes = cvt.len_cvt;
  }
  const std::size_t frames = static_cast<std::size_t>(floatBytes) / (sizeof(float) * channels);
  const float* in = reinterpret_cast<const float*>(work.data());
  std::vector<float> mono(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    float sum = 0;
    for (int c = 0; c < channels; ++c) sum += in[i * channels + c];
    mono[i] = sum / static_cast<float>(channels);
  }
  return std::make_shared<const AudioClip>(name, std::move(mono), wav.freq);
}

std::filesystem::path AudioClip::ResolveName(const std::string& name) {
  if (name.empty()) return {};
  std::filesystem::path p(name);
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return {};
  for (const auto& part : p)
    if (part == "..") return {};
  if (!p.has_extension()) p += ".wav";
  if (!p.has_parent_path()) p = std::filesystem::path("sounds") / p;
  return p;
}

AudioClipPtr AudioClip::Load(const std::filesystem::path& gameDataDir, const std::string& name,
                             std::string* error) {
  std::filesystem::path rel = ResolveName(name);
  if (rel.empty()) {
    if (error) *error = "sound name \"" + name + "\" is not a file of the game's data";
    return nullptr;
  }
  const std::filesystem::path file = gameDataDir / rel;
  // Several sources and behaviours name the same clip; they share one copy of the samples.
  static std::mutex cacheMutex;
  static std::map<std::string, std::weak_ptr<const AudioClip>> cache;
  std::lock_guard lock(cacheMutex);
  const std::string key = file.lexically_normal().string();
  if (auto it = cache.find(key); it != cache.end()) {
    if (auto live = it->second.lock()) return live;
  }
  AudioClipPtr clip = FromWavFile(file, rel.generic_string(), error);
  if (clip) cache[key] = clip;
  return clip;
}

void FieldCodec<AudioClipPtr>::Set(AudioClipPtr& m, const Json& v, LoadContext& ctx) {
  if (v.is_null()) {
    m.reset();
    return;
  }
  if (!v.is_string()) detail::FailType(ctx, "a sound file name", v);
  std::string error;
  AudioClipPtr clip = AudioClip::Load(ctx.Rt().Options().gameDataDir, v.get<std::string>(), &error);
  if (!clip) ctx.Fail(error);
  m = std::move(clip);
}

}  // namespace fl
