/*
 * Turns random numbers and oscillator output into finished sound files. Sound generators draw
 * noise from the random source, push samples one at a time through filters that remember the last
 * two inputs and outputs, then level and fade the whole buffer before a writer stores it. Because
 * of that memory, samples must go through a filter in playing order, and each independent signal
 * needs its own filter. Both writers clamp samples to -1..1 and emit little-endian RIFF chunks
 * whose sizes are computed before any sample is written.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace assetgen {

std::uint64_t Rng::Next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

namespace {
struct Coeffs {
  float w, cw, alpha;
};
// Works out what the three designs share. Capping the frequency just below half the sample rate
// (10804.5 Hz at 22050) keeps the sine, and so alpha, positive, which keeps the filter stable; the
// floor on q prevents a division by zero.
Coeffs Prepare(float freq, float q, int rate) {
  const float w = kTwoPi * std::min(freq, 0.49f * rate) / static_cast<float>(rate);
  return {w, std::cos(w), std::sin(w) / (2.0f * std::max(q, 0.05f))};
}
}  // namespace

Biquad Biquad::LowPass(float freq, float q, int rate) {
  auto c = Prepare(freq, q, rate);
  Biquad f;
  // Every coefficient is divided by a0 here, so Process needs no division per sample.
  const float a0 = 1 + c.alpha;
  f.b0_ = (1 - c.cw) / 2 / a0;
  f.b1_ = (1 - c.cw) / a0;
  f.b2_ = f.b0_;
  f.a1_ = -2 * c.cw / a0;
  f.a2_ = (1 - c.alpha) / a0;
  return f;
}

Biquad Biquad::HighPass(float freq, float q, int rate) {
  auto c = Prepare(freq, q, rate);
  Biquad f;
  const float a0 = 1 + c.alpha;
  f.b0_ = (1 + c.cw) / 2 / a0;
  f.b1_ = -(1 + c.cw) / a0;
  f.b2_ = f.b0_;
  f.a1_ = -2 * c.cw / a0;
  f.a2_ = (1 - c.alpha) / a0;
  return f;
}

Biquad Biquad::BandPass(float freq, float q, int rate) {
  auto c = Prepare(freq, q, rate);
  Biquad f;
  const float a0 = 1 + c.alpha;
  f.b0_ = c.alpha / a0;
  // The zero middle term and opposite outer terms cancel both a constant input and one alternating
  // at half the sample rate.
  f.b1_ = 0;
  f.b2_ = -c.alpha / a0;
  f.a1_ = -2 * c.cw / a0;
  f.a2_ = (1 - c.alpha) / a0;
  return f;
}

float Biquad::Process(float x) {
  const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  // The older slot must be filled before the newer one is overwritten.
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return y;
}

void Normalize(Buffer& b, float peak) {
  float m = 0;
  for (float v : b) m = std::max(m, std::fabs(v));
  // A silent or empty buffer has no peak to scale by and stays as it is.
  if (m <= 0) return;
  const float k = peak / m;
  for (float& v : b) v *= k;
}

// The outermost samples become exactly zero. A length of 0 skips that side, so nothing divides by
// zero; a fade longer than the buffer is cut short before reaching full level.
void FadeEdges(Buffer& b, int inSamples, int outSamples) {
  const int n = static_cast<int>(b.size());
  for (int i = 0; i < std::min(inSamples, n); ++i) b[i] *= static_cast<float>(i) / inSamples;
  for (int i = 0; i < std::min(outSamples, n); ++i) b[n - 1 - i] *= static_cast<float>(i) / outSamples;
}

float SoftClip(float x) { return std::tanh(x); }

// The filter is a copy, so the caller's memory is untouched, and it is not reset between passes:
// the start of each pass hears the end of the one before.
Buffer FilterLoop(const Buffer& in, Biquad filter) {
  // Three passes: the first two settle the filter, the last is the steady loop.
  Buffer out(in.size());
  for (int pass = 0; pass < 3; ++pass)
    for (std::size_t i = 0; i < in.size(); ++i) out[i] = filter.Process(in[i]);
  return out;
}

namespace {
void Put16(std::FILE* f, std::uint16_t v) {
  const unsigned char b[2] = {static_cast<unsigned char>(v & 0xff), static_cast<unsigned char>(v >> 8)};
  std::fwrite(b, 1, 2, f);
}
void Put32(std::FILE* f, std::uint32_t v) {
  Put16(f, static_cast<std::uint16_t>(v & 0xffff));
  Put16(f, static_cast<std::uint16_t>(v >> 16));
}
}  // namespace

bool WriteWav(const std::filesystem::path& file, const Buffer& samples, int rate) {
  std::FILE* f = std::fopen(file.string().c_str(), "wb");
  if (!f) return false;
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  // 36 is the 4-byte WAVE tag, the 24-byte format chunk and the 8-byte data header.
  Put32(f, 36 + dataBytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  Put32(f, 16);
  Put16(f, 1);  // PCM
  Put16(f, 1);  // mono
  Put32(f, static_cast<std::uint32_t>(rate));
  Put32(f, static_cast<std::uint32_t>(rate * 2));
  Put16(f, 2);
  Put16(f, 16);
  std::fwrite("data", 1, 4, f);
  Put32(f, dataBytes);
  for (float v : samples) {
    const float c = std::clamp(v, -1.0f, 1.0f);
    Put16(f, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(c * 32767.0f))));
  }
  return std::fclose(f) == 0;
}

namespace {

constexpr int kImaSteps[89] = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr int kImaIndexMoves[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

// Samples in one block of ADPCM: one in the header and two a byte in whole 4-byte words, and
// dividing the length, so every block is whole. Readers drop a short last block, and padding it
// would put a gap into the loop. Without such a divisor the last block is padded with the start
// of the sound.
int AdpcmBlockSamples(std::size_t count) {
  // Stepping by 8 from 2041 keeps d - 1 a multiple of 8, which gives whole 4-byte words of codes.
  // For 16000 samples no candidate divides, so 1017 is used: 16 blocks hold 16272 samples, the
  // last 272 of them padding.
  for (int d = 2041; d >= 257; d -= 8)
    if (count % static_cast<std::size_t>(d) == 0) return d;
  return 1017;
}

std::int16_t ToPcm16(float v) {
  return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

// One sample to a 4-bit code, moving the predictor and step exactly as a decoder will.
int ImaEncode(int sample, int& predictor, int& index) {
  int diff = sample - predictor;
  int code = 0;
  if (diff < 0) {
    code = 8;
    diff = -diff;
  }
  int step = kImaSteps[index];
  // The decoder adds this eighth of a step whatever the bits, so it must be counted here too.
  int delta = step >> 3;
  if (diff >= step) {
    code |= 4;
    diff -= step;
    delta += step;
  }
  step >>= 1;
  if (diff >= step) {
    code |= 2;
    diff -= step;
    delta += step;
  }
  step >>= 1;
  if (diff >= step) {
    code |= 1;
    delta += step;
  }
  predictor = std::clamp(predictor + ((code & 8) ? -delta : delta), -32768, 32767);
  index = std::clamp(index + kImaIndexMoves[code & 7], 0, 88);
  return code;
}

}  // namespace

bool WriteAdpcmWav(const std::filesystem::path& file, const Buffer& samples, int rate) {
  std::FILE* f = std::fopen(file.string().c_str(), "wb");
  if (!f) return false;
  if (samples.empty()) {
    std::fclose(f);
    return false;
  }
  const auto count = static_cast<std::uint32_t>(samples.size());
  const int blockSamples = AdpcmBlockSamples(samples.size());
  const int blockBytes = 4 + (blockSamples - 1) / 2;
  const std::uint32_t blocks = (count + blockSamples - 1) / blockSamples;
  const std::uint32_t dataBytes = blocks * blockBytes;
  std::fwrite("RIFF", 1, 4, f);
  // The RIFF size includes the pad byte, while the data chunk's own size below leaves it out.
  Put32(f, 4 + (8 + 20) + 8 + dataBytes + (dataBytes & 1));
  std::fwrite("WAVEfmt ", 1, 8, f);
  Put32(f, 20);
  Put16(f, 0x11);  // IMA ADPCM
  Put16(f, 1);     // mono
  Put32(f, static_cast<std::uint32_t>(rate));
  Put32(f, static_cast<std::uint32_t>(static_cast<long long>(rate) * blockBytes / blockSamples));
  Put16(f, static_cast<std::uint16_t>(blockBytes));
  Put16(f, 4);  // bits a sample
  Put16(f, 2);  // extra bytes of the format
  Put16(f, static_cast<std::uint16_t>(blockSamples));
  std::fwrite("data", 1, 4, f);
  Put32(f, dataBytes);
  int index = 0;
  // The modulo supplies the padding, wrapping past the end to the first samples.
  auto at = [&](std::uint32_t i) { return ToPcm16(samples[i % count]); };
  for (std::uint32_t b = 0; b < blocks; ++b) {
    const std::uint32_t first = b * static_cast<std::uint32_t>(blockSamples);
    // Each block restarts from an exact sample stored in its header, so coding error does not
    // carry across blocks; the step index does carry over and is stored beside it.
    int predictor = at(first);
    Put16(f, static_cast<std::uint16_t>(static_cast<std::int16_t>(predictor)));
    std::fputc(index, f);
    std::fputc(0, f);
    for (int k = 1; k < blockSamples; k += 2) {
      // The earlier sample goes in the low four bits. The two calls stay separate statements
      // because each advances the predictor and index the next one needs.
      const int low = ImaEncode(at(first + k), predictor, index);
      const int high = ImaEncode(at(first + k + 1), predictor, index);
      std::fputc(low | (high << 4), f);
    }
  }
  if (dataBytes & 1) std::fputc(0, f);  // chunks are padded to even sizes
  return std::fclose(f) == 0;
}

}  // namespace assetgen
