/*
 * Makes sound from numbers: a seeded generator supplies noise, second-order filters shape it, and
 * buffer helpers level, fade and saturate the result before it is written as 16-bit PCM. The
 * filter factories share one coefficient step and return a filter with empty memory, which then
 * carries its past samples from one call to the next.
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
Coeffs Prepare(float freq, float q, int rate) {
  // The cap keeps the frequency below half the sample rate, 10804.5 Hz at 22050, and the floor on
  // q prevents a division by zero.
  const float w = kTwoPi * std::min(freq, 0.49f * rate) / static_cast<float>(rate);
  return {w, std::cos(w), std::sin(w) / (2.0f * std::max(q, 0.05f))};
}
}  // namespace

Biquad Biquad::LowPass(float freq, float q, int rate) {
  auto c = Prepare(freq, q, rate);
  Biquad f;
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
  f.b1_ = 0;
  f.b2_ = -c.alpha / a0;
  f.a1_ = -2 * c.cw / a0;
  f.a2_ = (1 - c.alpha) / a0;
  return f;
}

float Biquad::Process(float x) {
  // The feedback terms are subtracted, and every coefficient was already divided by a0. The older
  // history must shift first, or x1_ and y1_ would be lost.
  const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return y;
}

void Normalize(Buffer& b, float peak) {
  float m = 0;
  for (float v : b) m = std::max(m, std::fabs(v));
  // Silence stays as it is, since scaling it would divide by zero.
  if (m <= 0) return;
  const float k = peak / m;
  for (float& v : b) v *= k;
}

void FadeEdges(Buffer& b, int inSamples, int outSamples) {
  const int n = static_cast<int>(b.size());
  // A length of 0 skips the loop, so nothing is divided by zero.
  for (int i = 0; i < std::min(inSamples, n); ++i) b[i] *= static_cast<float>(i) / inSamples;
  for (int i = 0; i < std::min(outSamples, n); ++i) b[n - 1 - i] *= static_cast<float>(i) / outSamples;
}

float SoftClip(float x) { return std::tanh(x); }

Buffer FilterLoop(const Buffer& in, Biquad filter) {
  // Three passes: the first two settle the filter, the last is the steady loop.
  Buffer out(in.size());
  // The filter's memory runs on between passes, while each pass overwrites the output.
  for (int pass = 0; pass < 3; ++pass)
    for (std::size_t i = 0; i < in.size(); ++i) out[i] = filter.Process(in[i]);
  return out;
}

namespace {
void Put16(std::FILE* f, std::uint16_t v) {
  // Low byte first, as WAV requires, whatever the machine's byte order.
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
  // The 36 counts the header bytes after this field: 4 + 8 + 16 + 8.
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
    // Without the clamp, loud samples would wrap to the opposite sign; -1 becomes -32767.
    const float c = std::clamp(v, -1.0f, 1.0f);
    Put16(f, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(c * 32767.0f))));
  }
  return std::fclose(f) == 0;
}

}  // namespace assetgen
