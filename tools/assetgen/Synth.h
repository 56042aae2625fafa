#pragma once
// Small sound-synthesis kit for the generated effects: a repeatable random source, second-order
// filters, envelopes and a 16-bit mono WAV writer.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace assetgen {

constexpr int kSoundRate = 22050;
constexpr float kPi = 3.14159265358979323846f;
constexpr float kTwoPi = 6.28318530717958647692f;

using Buffer = std::vector<float>;

// splitmix64: the same numbers on every machine, so regenerated files do not change.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next();
  float Uniform() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }
  float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
  float Noise() { return Uniform() * 2.0f - 1.0f; }

 private:
  std::uint64_t state_;
};

// A biquad filter (the usual cookbook forms).
class Biquad {
 public:
  static Biquad LowPass(float freq, float q, int rate = kSoundRate);
  static Biquad HighPass(float freq, float q, int rate = kSoundRate);
  static Biquad BandPass(float freq, float q, int rate = kSoundRate);  // 0 dB peak
  float Process(float x);
  void Reset() { x1_ = x2_ = y1_ = y2_ = 0; }
  // Takes another filter's response but keeps this one's memory (for sweeps without clicks).
  void Retune(const Biquad& shape) {
    b0_ = shape.b0_;
    b1_ = shape.b1_;
    b2_ = shape.b2_;
    a1_ = shape.a1_;
    a2_ = shape.a2_;
  }

 private:
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Scales so the loudest sample reaches peak.
void Normalize(Buffer& b, float peak);
// Short linear fades so a one-off sound neither starts nor stops with a click.
void FadeEdges(Buffer& b, int inSamples, int outSamples);
// Soft saturation, for grit.
float SoftClip(float x);
// Runs a filter over a loop as if it had been playing for a while, so the end of the output
// runs straight into its start.
Buffer FilterLoop(const Buffer& in, Biquad filter);

bool WriteWav(const std::filesystem::path& file, const Buffer& samples, int rate = kSoundRate);
// The same as 4-bit IMA ADPCM, a quarter of the size: for the long music tracks.
bool WriteAdpcmWav(const std::filesystem::path& file, const Buffer& samples, int rate = kSoundRate);

}  // namespace assetgen
