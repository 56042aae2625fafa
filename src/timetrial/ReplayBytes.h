/*
 * Turns values into bytes and back: each write method has a read method of the same name, and
 * nothing in the bytes marks a field's type, so a decoder must ask for the same types in the same
 * order. The read methods return false on failure and may have moved the position by then, so a
 * failed read can't simply be retried.
 */
#pragma once
// The bytes of a replay file: little-endian fixed-size numbers, varints (7 bits a byte, low first),
// zigzag-coded signed varints, floats by their bits, and length-prefixed text. The reader checks
// every read against the bytes left.

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/BitCast.h"

namespace replaybytes {

class ByteWriter {
 public:
  void Byte(unsigned v) { out_.push_back(static_cast<char>(v & 0xff)); }
  void Varint(std::uint64_t v) {
    // 300 goes out as 0xac 0x02: its low seven bits with the continue bit set, then the 2 that is
    // left.
    while (v >= 0x80) {
      Byte(static_cast<unsigned>(v) | 0x80);
      v >>= 7;
    }
    Byte(static_cast<unsigned>(v));
  }
  void Signed(std::int64_t v) {
    // The sign ends up in the lowest bit, so small negatives stay short: -1 becomes 1, 1 becomes
    // 2, -2 becomes 3.
    Varint((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
  }
  template <class T>
  void Fixed(T v) {
    for (std::size_t i = 0; i < sizeof(T); ++i) Byte(static_cast<unsigned>(v >> (8 * i)));
  }
  void Float(float f) { Fixed(fl::BitCast<std::uint32_t>(f)); }
  void Text(const std::string& s) {
    Varint(s.size());
    out_ += s;
  }
  std::string& Bytes() { return out_; }

 private:
  std::string out_;
};

class ByteReader {
 public:
  explicit ByteReader(std::string_view in) : in_(in) {}
  bool Byte(unsigned& v) {
    if (pos_ >= in_.size()) return false;
    v = static_cast<unsigned char>(in_[pos_++]);
    return true;
  }
  bool Varint(std::uint64_t& v) {
    v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      unsigned b = 0;
      if (!Byte(b)) return false;
      v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return true;
    }
    // The tenth byte, at shift 63, still asked for another.
    return false;
  }
  bool Count(std::size_t& n, std::size_t max) {
    std::uint64_t v = 0;
    if (!Varint(v) || v > max) return false;
    n = static_cast<std::size_t>(v);
    return true;
  }
  bool Signed(std::int64_t& v) {
    std::uint64_t u = 0;
    if (!Varint(u)) return false;
    // Undoes the zigzag: 3 gives 1 ^ -1, which is -2.
    v = static_cast<std::int64_t>(u >> 1) ^ -static_cast<std::int64_t>(u & 1);
    return true;
  }
  template <class T>
  bool Fixed(T& v) {
    v = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
      unsigned b = 0;
      if (!Byte(b)) return false;
      v |= static_cast<T>(b) << (8 * i);
    }
    return true;
  }
  bool Float(float& f) {
    std::uint32_t u = 0;
    if (!Fixed(u)) return false;
    f = fl::BitCast<float>(u);
    // An infinity or NaN fails the read although its four bytes were there.
    return std::isfinite(f);
  }
  bool Text(std::string& s, std::size_t max) {
    std::size_t n = 0;
    // Compared with what is left, because pos_ + n could wrap for a huge n.
    if (!Count(n, max) || n > in_.size() - pos_) return false;
    s.assign(in_.substr(pos_, n));
    pos_ += n;
    return true;
  }
  bool Take(std::size_t n, std::string_view& out) {
    if (n > in_.size() - pos_) return false;
    // A view into the input, not a copy: it lasts only as long as the caller's bytes.
    out = in_.substr(pos_, n);
    pos_ += n;
    return true;
  }
  std::size_t Position() const { return pos_; }
  std::size_t Remaining() const { return in_.size() - pos_; }
  bool AtEnd() const { return pos_ == in_.size(); }

 private:
  std::string_view in_;
  std::size_t pos_ = 0;
};

}  // namespace replaybytes
