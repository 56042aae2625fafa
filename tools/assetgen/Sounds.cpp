#include "Sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace assetgen {

namespace {

constexpr float kRate = static_cast<float>(kSoundRate);

int Samples(float seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

float Smoothstep(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// A band-limited tone from harmonics: weight(h) gives each harmonic's amplitude.
template <class Weight>
float Additive(float phase, float freq, Weight weight, float ceiling = 0.45f * kRate) {
  float v = 0;
  for (int h = 1; h * freq < ceiling; ++h) v += weight(h) * std::sin(phase * h);
  return v;
}

// Adds a sound into a loop, wrapping its tail round to the start, so the loop has no seam.
void AddWrapped(Buffer& loop, const Buffer& sound, int start, float gain) {
  const int n = static_cast<int>(loop.size());
  for (std::size_t i = 0; i < sound.size(); ++i) loop[(start + static_cast<int>(i)) % n] += gain * sound[i];
}

}  // namespace

// A two-stroke motocross single at a fast idle: one exhaust pop per turn of the crank,
// ringing in the expansion chamber, over a buzz of the firing rate's harmonics. The loop
// holds a whole number of firings, and every tail wraps round, so it repeats without a seam.
Buffer EngineLoop() {
  constexpr int kPeriod = 400;  // samples per firing: 55 Hz, about 3300 turns a minute
  constexpr int kFirings = 40;
  constexpr int n = kPeriod * kFirings;
  const float f0 = kRate / kPeriod;
  Rng rng(0xE61E);
  Buffer pops(n, 0.0f);
  for (int k = 0; k < kFirings; ++k) {
    const float strength = 1.0f + 0.18f * rng.Noise();  // no two firings are alike
    const int start = k * kPeriod + static_cast<int>(rng.Range(-8, 8));
    const float ring = rng.Range(580, 680);
    Buffer pop(3 * kPeriod);
    for (int j = 0; j < static_cast<int>(pop.size()); ++j) {
      const float t = j / kRate;
      pop[j] = strength * (0.9f * std::exp(-t / 0.0025f) * rng.Noise() +
                           1.0f * std::exp(-t / 0.007f) * std::sin(kTwoPi * 135.0f * t) +
                           0.45f * std::exp(-t / 0.004f) * std::sin(kTwoPi * ring * t));
    }
    AddWrapped(pops, pop, (start + n) % n, 1.0f);
  }
  Buffer buzz(n);
  for (int i = 0; i < n; ++i) {
    const float phase = kTwoPi * f0 * i / kRate;
    buzz[i] = Additive(
        phase, f0, [](int h) { return 1.0f / std::pow(static_cast<float>(h), 1.1f); }, 3500.0f);
  }
  Buffer mix(n);
  for (int i = 0; i < n; ++i) mix[i] = pops[i] + 0.3f * buzz[i];
  Buffer chamber = FilterLoop(mix, Biquad::BandPass(380.0f, 1.6f));
  Buffer body = FilterLoop(mix, Biquad::LowPass(2200.0f, 0.7f));
  Buffer out(n);
  for (int i = 0; i < n; ++i) {
    // A slow wobble of the idle, two cycles per loop so it too repeats exactly.
    const float wobble = 1.0f + 0.07f * std::sin(kTwoPi * 2.0f * i / n);
    out[i] = SoftClip(1.6f * wobble * (0.8f * body[i] + 1.4f * chamber[i]));
  }
  Normalize(out, 0.8f);
  return out;
}

// Bones breaking: a handful of dry snaps over a short crunchy burst, with a low knock.
Buffer BoneCrack() {
  const int n = Samples(0.42f);
  Rng rng(0xB0E);
  Buffer out(n, 0.0f);
  const std::pair<float, float> snaps[] = {{0.0f, 1.0f},   {0.012f, 0.75f}, {0.027f, 0.9f}, {0.047f, 0.6f},
                                           {0.072f, 0.5f}, {0.108f, 0.35f}, {0.150f, 0.2f}};
  for (auto [at, gain] : snaps) {
    Biquad hp = Biquad::HighPass(rng.Range(1800, 3200), 0.9f);
    const int start = Samples(at);
    for (int j = 0; j < Samples(0.012f) && start + j < n; ++j) {
      const float t = j / kRate;
      out[start + j] +=
          gain * hp.Process((j == 0 ? 4.0f : 1.0f) * rng.Noise()) * std::exp(-t / 0.0016f) * 2.5f;
    }
  }
  Biquad crunch = Biquad::BandPass(1700.0f, 0.9f);
  for (int i = 0; i < n; ++i) {
    const float t = i / kRate;
    const float grain = rng.Noise();
    const float crackle = grain * grain * grain;  // sparse spikes: gristle rather than hiss
    out[i] += 0.9f * crunch.Process(crackle * 2.0f) * std::exp(-t / 0.06f);
    out[i] += 0.45f * std::sin(kTwoPi * 170.0f * t) * std::exp(-t / 0.028f);
  }
  for (float& v : out) v = SoftClip(1.3f * v);
  Normalize(out, 0.9f);
  FadeEdges(out, 0, Samples(0.02f));
  return out;
}

// A body hitting the ground: a falling low tone and a muffled burst of noise.
Buffer Impact() {
  const int n = Samples(0.6f);
  Rng rng(0x1A9);
  Buffer out(n);
  Biquad muffle = Biquad::LowPass(550.0f, 0.8f);
  Biquad muffle2 = Biquad::LowPass(550.0f, 0.8f);
  float phase = 0;
  for (int i = 0; i < n; ++i) {
    const float t = i / kRate;
    const float freq = 42.0f + 95.0f * std::exp(-t / 0.07f);
    phase += kTwoPi * freq / kRate;
    float v = 1.0f * std::sin(phase) * std::exp(-t / 0.16f);
    v += 1.4f * muffle2.Process(muffle.Process(rng.Noise())) * std::exp(-t / 0.045f);
    if (t < 0.003f) v += 0.35f * rng.Noise();
    out[i] = SoftClip(1.5f * v);
  }
  Normalize(out, 0.9f);
  FadeEdges(out, 0, Samples(0.05f));
  return out;
}

// A crowd's "ooh": many voices of different pitch, each a buzz through the formants of an
// "oo" vowel, swelling, bending up and sinking away.
Buffer CrowdGasp() {
  const int n = Samples(1.6f);
  constexpr int kVoices = 26;
  Rng rng(0x00F);
  Buffer out(n, 0.0f);
  for (int v = 0; v < kVoices; ++v) {
    const bool low = v % 5 < 3;
    const float f0 = low ? rng.Range(95, 145) : rng.Range(185, 275);
    const float formantScale = (low ? 1.0f : 1.14f) * rng.Range(0.95f, 1.05f);
    const float onset = rng.Range(0.0f, 0.14f);
    const float length = rng.Range(1.05f, 1.45f);
    const float vibratoRate = rng.Range(4.5f, 6.5f);
    const float gain = rng.Range(0.6f, 1.0f);
    const float breath = rng.Range(0.08f, 0.2f);
    Biquad f1 = Biquad::BandPass(330.0f * formantScale, 4.0f);
    Biquad f2 = Biquad::BandPass(820.0f * formantScale, 7.0f);
    Biquad f3 = Biquad::BandPass(2300.0f * formantScale, 12.0f);
    float phase = rng.Range(0, kTwoPi);
    const int first = Samples(onset);
    const int last = std::min(n, first + Samples(length));
    for (int i = first; i < last; ++i) {
      const float t = (i - first) / kRate;
      const float u = t / length;
      // The pitch rises with the surprise and sinks as it fades.
      const float contour =
          1.0f + 0.16f * std::sin(kPi * std::min(u * 1.6f, 1.0f)) - 0.12f * Smoothstep(0.5f, 1.0f, u);
      const float freq = f0 * contour * (1.0f + 0.015f * std::sin(kTwoPi * vibratoRate * t));
      phase += kTwoPi * freq / kRate;
      if (phase > kTwoPi * 64) phase -= kTwoPi * 64;
      const float source =
          Additive(
              phase, freq, [](int h) { return 1.0f / std::pow(static_cast<float>(h), 1.3f); }, 4200.0f) +
          breath * rng.Noise() * 3.0f;
      const float voiced =
          1.0f * f1.Process(source) + 0.55f * f2.Process(source) + 0.18f * f3.Process(source);
      const float env = Smoothstep(0.0f, 0.22f, t) * (1.0f - Smoothstep(0.35f, 1.0f, u));
      out[i] += gain * env * voiced;
    }
  }
  // A sharp intake of breath at the start.
  Biquad hiss = Biquad::BandPass(1600.0f, 0.7f);
  for (int i = 0; i < Samples(0.25f); ++i) {
    const float t = i / kRate;
    out[i] +=
        0.6f * hiss.Process(rng.Noise()) * Smoothstep(0.0f, 0.04f, t) * (1.0f - Smoothstep(0.08f, 0.25f, t));
  }
  // The echo of a stadium.
  Buffer dry = out;
  const std::pair<float, float> taps[] = {{0.037f, 0.35f}, {0.061f, 0.25f}, {0.089f, 0.18f}, {0.131f, 0.12f}};
  for (auto [delay, gain] : taps) {
    const int d = Samples(delay);
    for (int i = d; i < n; ++i) out[i] += gain * dry[i - d];
  }
  Normalize(out, 0.8f);
  FadeEdges(out, Samples(0.005f), Samples(0.1f));
  return out;
}

namespace {
// One struck bell-like note with a few partials.
void AddBell(Buffer& out, float at, float freq, float gain) {
  const int start = Samples(at);
  const float partials[][3] = {
      {1.0f, 1.0f, 0.45f}, {2.0f, 0.4f, 0.25f}, {3.0f, 0.15f, 0.15f}, {4.16f, 0.12f, 0.08f}};
  for (int i = start; i < static_cast<int>(out.size()); ++i) {
    const float t = (i - start) / kRate;
    const float attack = std::min(1.0f, t / 0.003f);
    float v = 0;
    for (const auto& p : partials) v += p[1] * std::sin(kTwoPi * freq * p[0] * t) * std::exp(-t / p[2]);
    out[i] += gain * attack * v;
  }
}
}  // namespace

// A bright rising two-note chime.
Buffer CheckpointChime() {
  Buffer out(Samples(0.9f), 0.0f);
  AddBell(out, 0.0f, 1046.5f, 0.8f);   // C6
  AddBell(out, 0.11f, 1568.0f, 1.0f);  // G6
  Normalize(out, 0.85f);
  FadeEdges(out, 0, Samples(0.08f));
  return out;
}

// A short, soft click for buttons.
Buffer ButtonClick() {
  const int n = Samples(0.07f);
  Rng rng(0xC11C);
  Biquad hp = Biquad::HighPass(3000.0f, 0.7f);
  Buffer out(n);
  for (int i = 0; i < n; ++i) {
    const float t = i / kRate;
    out[i] = std::sin(kTwoPi * 2000.0f * t) * std::exp(-t / 0.007f) +
             0.6f * std::sin(kTwoPi * 900.0f * t) * std::exp(-t / 0.014f) +
             (t < 0.0015f ? 0.8f * hp.Process(rng.Noise()) : 0.0f);
  }
  Normalize(out, 0.7f);
  FadeEdges(out, 0, Samples(0.01f));
  return out;
}

// A whoosh through the air and a quick rising sting for a scored flip.
Buffer FlipSting() {
  const int n = Samples(0.75f);
  Rng rng(0xF11F);
  Buffer out(n, 0.0f);
  const int whoosh = Samples(0.36f);
  Biquad band = Biquad::BandPass(500.0f, 2.0f);
  for (int i = 0; i < whoosh; ++i) {
    const float u = static_cast<float>(i) / whoosh;
    if (i % 32 == 0) {
      band.Retune(Biquad::BandPass(500.0f * std::pow(7.0f, u), 2.0f));
    }
    const float env = std::pow(std::sin(kPi * u), 2.0f);
    out[i] += 1.2f * band.Process(rng.Noise()) * env;
  }
  const std::pair<float, float> notes[] = {{0.18f, 784.0f}, {0.24f, 1046.5f}, {0.30f, 1318.5f}};
  for (std::size_t k = 0; k < 3; ++k) {
    const auto [at, freq] = notes[k];
    const float decay = k == 2 ? 0.22f : 0.08f;
    for (int i = Samples(at); i < n; ++i) {
      const float t = i / kRate - at;
      const float phase = kTwoPi * freq * t;
      const float tone = Additive(phase, freq, [](int h) { return h % 2 ? 1.0f / h : 0.0f; });
      out[i] += 0.35f * std::min(1.0f, t / 0.002f) * std::exp(-t / decay) * tone;
    }
  }
  Normalize(out, 0.85f);
  FadeEdges(out, Samples(0.01f), Samples(0.05f));
  return out;
}

bool WriteSounds(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  const std::pair<const char*, Buffer (*)()> sounds[] = {
      {"engine.wav", EngineLoop},   {"bonecrack.wav", BoneCrack},        {"impact.wav", Impact},
      {"crowdgasp.wav", CrowdGasp}, {"checkpoint.wav", CheckpointChime}, {"button.wav", ButtonClick},
      {"flip.wav", FlipSting}};
  bool ok = true;
  for (const auto& [name, make] : sounds) {
    if (!WriteWav(dir / name, make())) {
      std::fprintf(stderr, "assetgen: cannot write %s\n", (dir / name).string().c_str());
      ok = false;
    }
  }
  // The music runs for minutes and packs into a quarter of the room.
  const std::pair<const char*, Buffer (*)()> tracks[] = {{"menumusic.wav", MenuMusic},
                                                         {"ridemusic.wav", RideMusic}};
  for (const auto& [name, make] : tracks) {
    if (!WriteAdpcmWav(dir / name, make())) {
      std::fprintf(stderr, "assetgen: cannot write %s\n", (dir / name).string().c_str());
      ok = false;
    }
  }
  return ok;
}

}  // namespace assetgen
