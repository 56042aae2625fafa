// The game's two music tracks, each over a minute before it loops: the menu's (120 beats a
// minute, C major) and the ride's (140 beats a minute, A minor, harder drums). A track is a
// list of sections (intro, verse, chorus, a break without drums) over four-bar chord
// progressions, played by drums, an octave bass, an arpeggio, a pad and a lead whose tunes come
// from a seeded random source: the same tune on every run. Every note's tail wraps round to the
// start of the track, so the loop repeats without a seam.

#include <algorithm>
#include <cmath>
#include <vector>

#include "Sounds.h"

namespace assetgen {

namespace {

constexpr float kRate = static_cast<float>(kSoundRate);

float Midi(int note) { return 440.0f * std::pow(2.0f, (note - 69) / 12.0f); }
int At(float seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

void AddWrapped(Buffer& loop, const Buffer& sound, int start, float gain) {
  if (loop.empty()) return;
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

// A chord as three notes around middle C and the root of the bass.
struct Chord {
  int notes[3];
  int bass;
};

// A stretch of the track: how many bars, which of the four-bar progressions it plays, which
// voices sound, and which tune the lead plays (-1 for none; the same number, the same tune).
struct Section {
  int bars;
  int progression;
  int drums;  // 0 none, 1 kick and hats, 2 the full kit
  bool bass, arp, pad;
  int tune;
};

struct Plan {
  float bpm;
  std::uint64_t seed;
  std::vector<std::vector<Chord>> progressions;  // four chords each, a bar each
  std::vector<Section> sections;
  std::vector<int> scale;  // pitch classes the lead may use
  float drive;             // how hard the mix is pushed into the soft clip
};

// A lead tune of four bars in eighth notes: mostly chord notes on the strong beats, steps of the
// scale between them, rests now and then. Notes are (midi, start, length) in eighths.
struct Note {
  int midi;
  int start;
  int length;
};

int NearestInScale(int midi, const std::vector<int>& scale) {
  for (int d = 0; d < 12; ++d) {
    for (int s : {midi - d, midi + d})
      if (std::find(scale.begin(), scale.end(), ((s % 12) + 12) % 12) != scale.end()) return s;
  }
  return midi;
}

std::vector<Note> MakeTune(Rng& rng, const std::vector<Chord>& chords, const std::vector<int>& scale) {
  // Rhythms of one bar: lengths in eighths that add up to eight; 0 is a rest of one eighth.
  static const std::vector<std::vector<int>> rhythms = {
      {2, 2, 1, 1, 2}, {1, 1, 2, 2, 2}, {3, 1, 2, 2}, {2, 1, 1, 0, 1, 1, 2}, {4, 2, 2}, {1, 1, 1, 1, 4}};
  std::vector<Note> tune;
  int previous = chords[0].notes[2] + 12;
  for (int bar = 0; bar < static_cast<int>(chords.size()); ++bar) {
    const auto& rhythm = rhythms[rng.Next() % rhythms.size()];
    int at = bar * 8;
    for (std::size_t k = 0; k < rhythm.size(); ++k) {
      const int length = std::max(1, rhythm[k]);
      if (rhythm[k] > 0) {
        int midi;
        if (k == 0 || length >= 2) {
          // A chord note close to the last one.
          midi = chords[bar].notes[rng.Next() % 3] + 12;
          while (midi - previous > 6) midi -= 12;
          while (previous - midi > 6) midi += 12;
        } else {
          midi = NearestInScale(previous + static_cast<int>(rng.Next() % 5) - 2, scale);
        }
        midi = std::clamp(midi, 67, 88);
        tune.push_back({midi, at, length});
        previous = midi;
      }
      at += length;
    }
  }
  return tune;
}

Buffer Compose(const Plan& plan) {
  Rng rng(plan.seed);
  const float beat = 60.0f / plan.bpm;
  int totalBars = 0;
  for (const Section& s : plan.sections) totalBars += s.bars;
  const int n = At(totalBars * 4 * beat);
  Buffer drums(n, 0.0f), bass(n, 0.0f), arp(n, 0.0f), pad(n, 0.0f), lead(n, 0.0f);

  std::vector<std::vector<Note>> tunes;
  const Buffer kick = Kick();
  int bar = 0;
  for (const Section& section : plan.sections) {
    const auto& chords = plan.progressions[section.progression];
    while (section.tune >= static_cast<int>(tunes.size()))
      tunes.push_back(MakeTune(rng, plan.progressions[section.progression], plan.scale));
    for (int b = 0; b < section.bars; ++b, ++bar) {
      const Chord& chord = chords[b % chords.size()];
      const float barStart = bar * 4 * beat;
      const bool lastOfSection = b == section.bars - 1;
      for (int q = 0; q < 4 && section.drums > 0; ++q) {
        const float t = barStart + q * beat;
        AddWrapped(drums, kick, At(t), 0.9f);
        if (section.drums > 1 && q % 2 == 1) AddWrapped(drums, Snare(rng), At(t), 0.5f);
        // A fill of snares into the next section.
        if (section.drums > 1 && lastOfSection && q == 3)
          for (int f = 1; f < 4; ++f) AddWrapped(drums, Snare(rng), At(t + f * beat / 4), 0.25f + 0.08f * f);
        const bool open = lastOfSection && q == 3;
        AddWrapped(drums, Hat(rng, open ? 0.07f : 0.018f), At(t + beat / 2), open ? 0.22f : 0.2f);
        AddWrapped(drums, Hat(rng, 0.012f), At(t), 0.08f);
      }
      if (section.bass) {
        for (int e = 0; e < 8; ++e) {
          const int note = chord.bass + (e % 2 ? 12 : 0);
          const Buffer s = Tone(
              Midi(note), beat * 0.46f, 1500.0f, [](int h) { return 1.0f / h; }, 0.004f, 0.18f, 0.3f);
          AddWrapped(bass, s, At(barStart + e * beat / 2), 1.0f);
        }
      }
      if (section.arp) {
        for (int s = 0; s < 16; ++s) {
          const int step = s % 4;
          const int note = step < 3 ? chord.notes[step] + 12 : chord.notes[0] + 24;
          const Buffer a = Tone(
              Midi(note), beat * 0.24f, 5000.0f, [](int h) { return std::sin(kPi * h * 0.25f) / h; }, 0.002f,
              0.06f, 0.0f);
          AddWrapped(arp, a, At(barStart + s * beat / 4), 1.0f);
        }
      }
      if (section.pad) {
        for (int k = 0; k < 3; ++k) {
          const Buffer p = Tone(
              Midi(chord.notes[k]), 4 * beat, 2000.0f,
              [](int h) { return h == 1 ? 1.0f : (h == 2 ? 0.3f : 0.0f); }, 0.3f, 1.0f, 0.7f);
          AddWrapped(pad, p, At(barStart), 1.0f);
        }
      }
    }
    if (section.tune >= 0) {
      // The tune of the section's first bars, again for every four bars of it.
      const int sectionStart = bar - section.bars;
      for (int rep = 0; rep * 4 < section.bars; ++rep) {
        for (const Note& note : tunes[section.tune]) {
          if (note.start >= (section.bars - rep * 4) * 8) continue;
          const Buffer h = Tone(
              Midi(note.midi), note.length * beat / 2 * 0.9f, 6000.0f,
              [](int k) { return k % 2 ? ((k / 2) % 2 ? -1.0f : 1.0f) / (k * k) : 0.0f; }, 0.01f, 0.25f,
              0.6f);
          AddWrapped(lead, h, At((sectionStart + rep * 4) * 4 * beat + note.start * beat / 2), 1.0f);
        }
      }
    }
  }

  // A dotted-eighth echo on the arpeggio and the lead, wrapped like everything else.
  const int delay = At(0.75f * beat);
  Buffer echoedArp = arp, echoedLead = lead;
  for (int i = 0; i < n; ++i) {
    echoedArp[(i + delay) % n] += 0.35f * arp[i];
    echoedArp[(i + 2 * delay) % n] += 0.12f * arp[i];
    echoedLead[(i + delay) % n] += 0.2f * lead[i];
  }

  Buffer out(n);
  for (int i = 0; i < n; ++i) {
    // The kick ducks the melodic parts a little: the pumping feel of dance music.
    const float sinceBeat = std::fmod(i / kRate, beat);
    const float duck = 1.0f - 0.35f * std::exp(-sinceBeat / 0.09f);
    const float melodic = 0.42f * bass[i] + 0.16f * echoedArp[i] + 0.07f * pad[i] + 0.22f * echoedLead[i];
    out[i] = SoftClip(plan.drive * (drums[i] + duck * melodic));
  }
  Normalize(out, 0.85f);
  return out;
}

}  // namespace

Buffer MenuMusic() {
  // C G Am F, and Am F C G for the chorus. 32 bars at 120: 64 s.
  const Plan plan{
      .bpm = 120.0f,
      .seed = 0x5EED,
      .progressions = {{{{60, 64, 67}, 36}, {{55, 59, 62}, 43}, {{57, 60, 64}, 45}, {{53, 57, 60}, 41}},
                       {{{57, 60, 64}, 45}, {{53, 57, 60}, 41}, {{60, 64, 67}, 36}, {{55, 59, 62}, 43}}},
      .sections = {{4, 0, 0, false, true, true, -1},
                   {8, 0, 1, true, true, true, 0},
                   {8, 1, 2, true, true, true, 1},
                   {4, 0, 0, true, false, true, 2},
                   {8, 0, 2, true, true, true, 0}},
      .scale = {0, 2, 4, 5, 7, 9, 11},
      .drive = 1.0f,
  };
  return Compose(plan);
}

Buffer RideMusic() {
  // Am F C G, and Dm Am E Am for the chorus. 36 bars at 140: about 62 s.
  const Plan plan{
      .bpm = 140.0f,
      .seed = 0xB1CE,
      .progressions = {{{{57, 60, 64}, 45}, {{53, 57, 60}, 41}, {{55, 60, 64}, 36}, {{55, 59, 62}, 43}},
                       {{{57, 62, 65}, 38}, {{57, 60, 64}, 45}, {{56, 59, 64}, 40}, {{57, 60, 64}, 45}}},
      .sections = {{4, 0, 1, true, false, false, -1},
                   {8, 0, 2, true, true, false, 0},
                   {8, 1, 2, true, true, true, 1},
                   {4, 0, 1, true, false, true, 2},
                   {8, 1, 2, true, true, true, 1},
                   {4, 0, 2, true, true, false, 0}},
      .scale = {9, 11, 0, 2, 4, 5, 7, 8},
      .drive = 1.6f,
  };
  return Compose(plan);
}

}  // namespace assetgen
