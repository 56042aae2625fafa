// The menu's music: four bars at 120 beats a minute (8 s) of drums, a pumping octave bass,
// a sixteenth-note arpeggio, a soft pad and a little hook, in C major (C G Am F). Every note's
// tail wraps round to the start of the buffer, so the loop repeats without a seam.

#include <algorithm>
#include <cmath>
#include <vector>

#include "Sounds.h"

namespace assetgen {

namespace {

constexpr float kRate = static_cast<float>(kSoundRate);
constexpr float kBeat = 0.5f;  // seconds
constexpr int kBars = 4;
constexpr int kLoopSamples = static_cast<int>(kBars * 4 * kBeat * kSoundRate);

float Midi(int note) { return 440.0f * std::pow(2.0f, (note - 69) / 12.0f); }
int At(float seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

void AddWrapped(Buffer& loop, const Buffer& sound, int start, float gain) {
  const int n = static_cast<int>(loop.size());
  for (std::size_t i = 0; i < sound.size(); ++i) loop[(start + static_cast<int>(i)) % n] += gain * sound[i];
}

template <class Weight>
Buffer Tone(float freq, float seconds, float ceiling, Weight weight, float attack, float decay,
            float sustain) {
  const int n = At(seconds);
  const int release = std::min(n, At(0.015f));
  Buffer out(n);
  for (int i = 0; i < n; ++i) {
    const float t = i / kRate;
    const float phase = kTwoPi * freq * t;
    float v = 0;
    for (int h = 1; h * freq < ceiling; ++h) v += weight(h) * std::sin(phase * h);
    float env = std::min(1.0f, t / attack);
    env *= sustain + (1.0f - sustain) * std::exp(-t / decay);
    if (i >= n - release) env *= static_cast<float>(n - i) / release;
    out[i] = env * v;
  }
  return out;
}

Buffer Kick() {
  Buffer out(At(0.3f));
  float phase = 0;
  for (int i = 0; i < static_cast<int>(out.size()); ++i) {
    const float t = i / kRate;
    phase += kTwoPi * (48.0f + 112.0f * std::exp(-t / 0.035f)) / kRate;
    out[i] = std::sin(phase) * std::exp(-t / 0.16f) * std::min(1.0f, (0.3f - t) / 0.02f);
  }
  return out;
}

Buffer Snare(Rng& rng) {
  Buffer out(At(0.25f));
  Biquad hp = Biquad::HighPass(1200.0f, 0.7f);
  for (int i = 0; i < static_cast<int>(out.size()); ++i) {
    const float t = i / kRate;
    out[i] = 0.8f * hp.Process(rng.Noise()) * std::exp(-t / 0.085f) +
             0.5f * std::sin(kTwoPi * 190.0f * t) * std::exp(-t / 0.04f);
  }
  return out;
}

Buffer Hat(Rng& rng, float decay) {
  Buffer out(At(decay * 5));
  Biquad hp = Biquad::HighPass(6500.0f, 0.8f);
  for (int i = 0; i < static_cast<int>(out.size()); ++i)
    out[i] = hp.Process(rng.Noise()) * std::exp(-(i / kRate) / decay);
  return out;
}

}  // namespace

Buffer MenuMusic() {
  Rng rng(0x5EED);
  const int n = kLoopSamples;
  Buffer drums(n, 0.0f), bass(n, 0.0f), arp(n, 0.0f), pad(n, 0.0f), hook(n, 0.0f);

  // Chords as notes of the arpeggio (root position, around middle C) and the bass root.
  const int chords[kBars][3] = {{60, 64, 67}, {55, 59, 62}, {57, 60, 64}, {53, 57, 60}};
  const int roots[kBars] = {36, 43, 45, 41};

  const Buffer kick = Kick();
  for (int bar = 0; bar < kBars; ++bar) {
    const float barStart = bar * 4 * kBeat;
    for (int beat = 0; beat < 4; ++beat) {
      const float t = barStart + beat * kBeat;
      AddWrapped(drums, kick, At(t), 0.9f);
      if (beat % 2 == 1) AddWrapped(drums, Snare(rng), At(t), 0.5f);
      const bool open = bar == kBars - 1 && beat == 3;
      AddWrapped(drums, Hat(rng, open ? 0.07f : 0.018f), At(t + kBeat / 2), open ? 0.22f : 0.2f);
      AddWrapped(drums, Hat(rng, 0.012f), At(t), 0.08f);
    }
    // Octave-pumping eighth notes.
    for (int e = 0; e < 8; ++e) {
      const int note = roots[bar] + (e % 2 ? 12 : 0);
      const Buffer b = Tone(
          Midi(note), 0.23f, 1500.0f, [](int h) { return 1.0f / h; }, 0.004f, 0.18f, 0.3f);
      AddWrapped(bass, b, At(barStart + e * kBeat / 2), 1.0f);
    }
    // Sixteenths up the chord, an octave above the pad; the last bar climbs into the loop.
    for (int s = 0; s < 16; ++s) {
      const int step = s % 4;
      int note = step < 3 ? chords[bar][step] + 12 : chords[bar][0] + 24;
      if (bar == kBars - 1 && s >= 12) note = chords[bar][s - 12 < 3 ? s - 12 : 0] + 24;
      const Buffer a = Tone(
          Midi(note), 0.12f, 5000.0f, [](int h) { return std::sin(kPi * h * 0.25f) / h; }, 0.002f, 0.06f,
          0.0f);
      AddWrapped(arp, a, At(barStart + s * kBeat / 4), 1.0f);
    }
    for (int k = 0; k < 3; ++k) {
      const Buffer p = Tone(
          Midi(chords[bar][k]), 4 * kBeat, 2000.0f,
          [](int h) { return h == 1 ? 1.0f : (h == 2 ? 0.3f : 0.0f); }, 0.3f, 1.0f, 0.7f);
      AddWrapped(pad, p, At(barStart), 1.0f);
    }
  }

  // The hook: (note, start in eighths, length in eighths) over the four bars.
  struct Note {
    int midi;
    int start;
    int length;
  };
  const Note tune[] = {{76, 0, 2},  {79, 2, 2},  {81, 4, 1},  {79, 5, 1},  {76, 6, 2},
                       {74, 8, 2},  {79, 10, 2}, {83, 12, 1}, {81, 13, 1}, {79, 14, 2},
                       {72, 16, 2}, {76, 18, 2}, {81, 20, 1}, {79, 21, 1}, {76, 22, 2},
                       {77, 24, 2}, {81, 26, 2}, {84, 28, 2}, {83, 30, 1}, {79, 31, 1}};
  for (const Note& note : tune) {
    const Buffer h = Tone(
        Midi(note.midi), note.length * kBeat / 2 * 0.9f, 6000.0f,
        [](int k) { return k % 2 ? ((k / 2) % 2 ? -1.0f : 1.0f) / (k * k) : 0.0f; }, 0.01f, 0.25f, 0.6f);
    AddWrapped(hook, h, At(note.start * kBeat / 2), 1.0f);
  }

  // A dotted-eighth echo on the arpeggio, wrapped like everything else.
  Buffer echoed = arp;
  const int delay = At(0.375f);
  for (int i = 0; i < n; ++i) {
    echoed[(i + delay) % n] += 0.35f * arp[i];
    echoed[(i + 2 * delay) % n] += 0.12f * arp[i];
  }

  Buffer out(n);
  for (int i = 0; i < n; ++i) {
    // The kick ducks the melodic parts a little: the pumping feel of dance music.
    const float sinceBeat = std::fmod(i / kRate, kBeat);
    const float duck = 1.0f - 0.35f * std::exp(-sinceBeat / 0.09f);
    const float melodic = 0.42f * bass[i] + 0.16f * echoed[i] + 0.07f * pad[i] + 0.22f * hook[i];
    out[i] = SoftClip(drums[i] + duck * melodic);
  }
  Normalize(out, 0.85f);
  return out;
}

}  // namespace assetgen
