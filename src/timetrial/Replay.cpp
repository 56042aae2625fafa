/*
 * Turns a ride into one block of bytes and back, and moves that block to and from disk. The block
 * is a magic, a version, a JSON header, the unpacked body size, the deflated body and a checksum
 * of all before it; the body holds the frames, then the poses. Each write function has a read
 * function that takes the same fields in the same order, so the two must change together. Both
 * sides carry values from one frame or sample to the next, because mostly changes are stored.
 * Decoding checks each stage before the next relies on it.
 */
#include "timetrial/Replay.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>

#include "platform/core/BitCast.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/Deflate.h"
#include "platform/store/LocalFiles.h"
#include "timetrial/ReplayBytes.h"

namespace {

using replaybytes::ByteReader;
using replaybytes::ByteWriter;

constexpr char kMagic[4] = {'F', 'L', 'R', 'P'};
// These ceilings are checked while reading, before a count from the file is used to size a
// container.
constexpr std::size_t kMaxFrames = 20'000'000;  // days of riding
constexpr std::size_t kMaxEvents = 4096;        // in one frame
constexpr std::size_t kMaxParts = 64;
constexpr std::size_t kMaxSamples = 5'000'000;
constexpr std::size_t kMaxName = 256;
// The largest number that fits the three low bits of a frame's flags; a higher step count is
// written as 7.
constexpr int kMaxSteps = 7;
// A power of two, so dividing a whole step count by it gives an exact float and the same tilt
// comes back each time.
constexpr float kTiltSteps = 1024;
constexpr double kPositionSteps = 128;  // a step of 8 mm

// --- The frames --------------------------------------------------------------------------------

enum FrameFlags : unsigned { kStepsMask = 7, kNewDelta = 8, kEvents = 16, kNewStick = 32, kNewTilt = 64 };

// The writer and the reader both ask this to know whether two floats follow an event. Changing the
// set moves every later byte, so files already written would no longer read.
bool HasPosition(fl::InputEvent::Kind k) {
  return k == fl::InputEvent::MouseMove || k == fl::InputEvent::TouchEv;
}

// A delta that is a whole number of microseconds is written as that number doubled: 0.02 s is
// 20000, written as 40000. The division back must give the same double, or the tag 1 and the raw
// 64 bits are written instead, so no delta is rounded.
void WriteDelta(ByteWriter& w, double delta) {
  const double micros = std::round(delta * 1e6);
  if (micros >= 0 && micros < 1e9 && micros / 1e6 == delta) {
    w.Varint(static_cast<std::uint64_t>(micros) << 1);
  } else {
    w.Varint(1);
    w.Fixed(fl::BitCast<std::uint64_t>(delta));
  }
}

bool ReadDelta(ByteReader& r, double& delta) {
  std::uint64_t tag = 0;
  if (!r.Varint(tag)) return false;
  // The low bit tells the forms apart. Microseconds are doubled and so even; the raw form has the
  // single tag 1, and other odd tags are refused.
  if (tag & 1) {
    std::uint64_t bits = 0;
    if (tag != 1 || !r.Fixed(bits)) return false;
    delta = fl::BitCast<double>(bits);
  } else {
    if ((tag >> 1) > 1'000'000'000) return false;
    delta = static_cast<double>(tag >> 1) / 1e6;
  }
  // Raw bits can hold a NaN, an infinity or a negative number, so both forms pass this check. A
  // frame longer than 60 seconds is refused too.
  return std::isfinite(delta) && delta >= 0 && delta <= 60;
}

// Tilts are compared as well as stored in whole steps, so a change too small to alter the step
// costs no bytes: 0.3 and 0.3001 are both step 307.
std::int64_t TiltStep(float v) { return static_cast<std::int64_t>(std::lround(v * kTiltSteps)); }

// Writes a flags byte per frame, then just the fields whose flags are set, in the order delta,
// events, stick, tilt. The three locals hold what the reader will have at that point; delta starts
// at -1, a value no readable frame has, so the first frame carries its own.
void WriteFrames(ByteWriter& w, const std::vector<ReplayFrame>& frames) {
  w.Varint(frames.size());
  double delta = -1;
  fl::Vector2 stick;
  fl::Vector3 tilt;
  for (const ReplayFrame& f : frames) {
    unsigned flags = static_cast<unsigned>(std::min(f.steps, kMaxSteps));
    // Compared as bits, because a replay needs the very same double and even the smallest
    // difference counts.
    const bool newDelta = fl::BitCast<std::uint64_t>(f.delta) != fl::BitCast<std::uint64_t>(delta);
    const bool newStick = f.stick.x != stick.x || f.stick.y != stick.y;
    const bool newTilt = TiltStep(f.tilt.x) != TiltStep(tilt.x) || TiltStep(f.tilt.y) != TiltStep(tilt.y) ||
                         TiltStep(f.tilt.z) != TiltStep(tilt.z);
    if (newDelta) flags |= kNewDelta;
    if (!f.events.empty()) flags |= kEvents;
    if (newStick) flags |= kNewStick;
    if (newTilt) flags |= kNewTilt;
    w.Byte(flags);
    if (newDelta) WriteDelta(w, f.delta);
    if (!f.events.empty()) {
      w.Varint(f.events.size());
      for (const fl::InputEvent& e : f.events) {
        // One byte holds the kind in bits 0 to 2, the down state in bit 3 and the phase from bit 4
        // up: kind 2, down, phase 1 gives 2 + 8 + 16 = 26.
        w.Byte(static_cast<unsigned>(e.kind) | (e.down ? 8u : 0u) | (static_cast<unsigned>(e.phase) << 4));
        w.Varint(static_cast<std::uint64_t>(std::max(0, e.code)));
        if (HasPosition(e.kind)) {
          w.Float(e.position.x);
          w.Float(e.position.y);
        }
      }
    }
    if (newStick) {
      w.Float(f.stick.x);
      w.Float(f.stick.y);
    }
    if (newTilt) {
      w.Signed(TiltStep(f.tilt.x));
      w.Signed(TiltStep(f.tilt.y));
      w.Signed(TiltStep(f.tilt.z));
    }
    delta = f.delta;
    stick = f.stick;
    tilt = f.tilt;
  }
}

bool ReadEvent(ByteReader& r, fl::InputEvent& e) {
  unsigned b = 0;
  std::uint64_t code = 0;
  if (!r.Byte(b) || !r.Varint(code)) return false;
  // Both numbers are checked before the casts below, so no value outside the enums gets into an
  // event.
  const unsigned kind = b & 7, phase = b >> 4;
  if (kind > fl::InputEvent::Joy || phase > static_cast<unsigned>(fl::TouchPhase::Canceled)) return false;
  e.kind = static_cast<fl::InputEvent::Kind>(kind);
  e.down = (b & 8) != 0;
  e.phase = static_cast<fl::TouchPhase>(phase);
  // The highest code depends on the kind: the last key, the last mouse button or the last joystick
  // button, and 1048576 for the kinds without such a table. A key event with code 0 is refused as
  // well.
  const std::uint64_t limit = e.kind == fl::InputEvent::Key
                                  ? static_cast<std::uint64_t>(fl::KeyCode::Count) - 1
                              : e.kind == fl::InputEvent::Mouse ? fl::Input::kMouseButtons - 1
                              : e.kind == fl::InputEvent::Joy   ? fl::Input::kJoystickButtons - 1
                                                                : 1u << 20;
  if (code > limit || (e.kind == fl::InputEvent::Key && code == 0)) return false;
  e.code = static_cast<int>(code);
  e.position = {};
  if (HasPosition(e.kind) && (!r.Float(e.position.x) || !r.Float(e.position.y))) return false;
  return true;
}

// Rebuilds each frame from the one before it: delta, stick and tilt are copied forward and then
// replaced where a flag says so. The step count and the events belong to their own frame.
bool ReadFrames(ByteReader& r, std::vector<ReplayFrame>& frames) {
  std::size_t n = 0;
  // Every frame takes at least a byte.
  if (!r.Count(n, kMaxFrames) || n > r.Remaining()) return false;
  frames.clear();
  // The reservation stops at 1048576 frames, so a large count does not claim all its memory up
  // front; beyond that the vector grows as frames really arrive.
  frames.reserve(std::min<std::size_t>(n, 1 << 20));
  ReplayFrame last;
  bool haveDelta = false;
  for (std::size_t i = 0; i < n; ++i) {
    unsigned flags = 0;
    // The step bits and the four flags add up to 127, so a set top bit has no meaning and the
    // frame is refused.
    if (!r.Byte(flags) || flags > 127) return false;
    ReplayFrame f;
    f.delta = last.delta;
    f.stick = last.stick;
    f.tilt = last.tilt;
    f.steps = static_cast<int>(flags & kStepsMask);
    if (flags & kNewDelta) {
      if (!ReadDelta(r, f.delta)) return false;
      haveDelta = true;
    }
    // The first frame has nothing to inherit a delta from, so it must bring one; later frames may
    // leave it out.
    if (!haveDelta) return false;
    if (flags & kEvents) {
      std::size_t count = 0;
      // The events flag is written just for a list that has entries, so a count of zero marks bad
      // data.
      if (!r.Count(count, kMaxEvents) || count == 0) return false;
      f.events.resize(count);
      for (auto& e : f.events)
        if (!ReadEvent(r, e)) return false;
    }
    if ((flags & kNewStick) && (!r.Float(f.stick.x) || !r.Float(f.stick.y))) return false;
    if (flags & kNewTilt) {
      // Read as whole steps and held to 64 units either way, which is 65536 steps and the same
      // range QuantisedTilt clamps to.
      std::int64_t t[3];
      for (auto& v : t)
        if (!r.Signed(v) || v < -64 * 1024 || v > 64 * 1024) return false;
      f.tilt = {static_cast<float>(t[0]) / kTiltSteps, static_cast<float>(t[1]) / kTiltSteps,
                static_cast<float>(t[2]) / kTiltSteps};
    }
    frames.push_back(f);
    // push_back has already copied the frame, so it can be moved from here. The events are
    // dropped, as they are not carried over.
    last = std::move(f);
    last.events.clear();
  }
  return true;
}

// --- The poses -----------------------------------------------------------------------------------
// The bike's bodies turn about the course's z axis only (their rotation about x and y is held),
// so a part's rotation is kept as its first one and the angle it has turned by about z since,
// unwrapped. Every value is kept in steps (millimetres, 1/4096 radian), as the change of its
// change from sample to sample, which is mostly a small number: a body keeps its speed and spin
// from one sample to the next but for what its acceleration adds.

constexpr int kValues = 4;  // position x, y, z; the angle about z
// One step is 1/256 radian, about 0.22 degrees. The reader divides by the same number, so another
// value would turn the parts of existing files wrongly.
constexpr double kAngleSteps = 256;

// The steps of every value of every sample: positions after the first part are kept from the
// first part's (the bodies hang together, so those change slowly), and the values go out value by
// value, all the samples of one before the next, which packs far smaller than sample by sample.
// Values that move smoothly (the first part's position, every angle) are kept as the change of
// their change; the other parts' offsets from the first part mostly jitter about a rest, and are
// kept as their change.
bool Smooth(std::size_t value) { return value < kValues || value % kValues == kValues - 1; }

// Lays the values out with all samples of one value side by side, at (part * kValues + value) *
// samples + sample. With 100 samples, y of part 1 at sample 7 is at (4 + 1) * 100 + 7 = 507.
// ReadPoses uses the same formula.
std::vector<std::int64_t> PoseValues(const PoseTrack& t, const std::vector<fl::Quaternion>& first) {
  const std::size_t parts = t.parts.size(), samples = t.samples.size();
  std::vector<std::int64_t> values(parts * kValues * samples);
  std::vector<double> angle(parts, 0);
  for (std::size_t s = 0; s < samples; ++s) {
    const auto& sample = t.samples[s];
    // A sample with fewer parts than the track names gets default poses for the rest, so the table
    // has no gaps.
    auto at = [&](std::size_t p) { return p < sample.size() ? sample[p] : PartPose{}; };
    const PartPose base = at(0);
    for (std::size_t p = 0; p < parts; ++p) {
      const PartPose pose = at(p);
      // Unwrapped: the nearest turn to the last one that gives this rotation.
      const double turn = TurnAboutZ(first[p], pose.rotation);
      // From 3.1 to -3.1 radians the raw turn jumps by 6.2, but the remainder is about 0.083 and
      // the angle goes on to 3.183. This keeps the stored changes small. A part that turns more
      // than half a circle between samples is followed the shorter way round, which still gives
      // the right rotation at each sample.
      angle[p] += std::remainder(turn - angle[p], 2 * std::numbers::pi);
      auto step = [](float metres) { return std::llround(metres * kPositionSteps); };
      const bool own = p == 0;
      // Both positions are rounded before the subtraction, so adding the first part's steps back
      // gives this part's own steps exactly: 2.5 m and a base of 2.0 m are 320 and 256, stored as
      // 64, read as 320.
      const std::int64_t v[kValues] = {step(pose.position.x) - (own ? 0 : step(base.position.x)),
                                       step(pose.position.y) - (own ? 0 : step(base.position.y)),
                                       step(pose.position.z) - (own ? 0 : step(base.position.z)),
                                       std::llround(angle[p] * kAngleSteps)};
      for (int i = 0; i < kValues; ++i)
        values[(p * kValues + static_cast<std::size_t>(i)) * samples + s] = v[i];
    }
  }
  return values;
}

void WritePoses(ByteWriter& w, const PoseTrack& t) {
  const std::size_t parts = t.parts.size();
  w.Varint(parts);
  for (const auto& p : t.parts) w.Text(p);
  const std::size_t samples = t.samples.size();
  w.Varint(samples);
  // The starting rotations go out as full floats, since every later rotation is rebuilt from them.
  // A part absent from the first sample keeps the default rotation as its start.
  std::vector<fl::Quaternion> first(parts);
  if (!t.samples.empty())
    for (std::size_t p = 0; p < parts && p < t.samples[0].size(); ++p) first[p] = t.samples[0][p].rotation;
  for (const auto& q : first) {
    w.Float(q.x);
    w.Float(q.y);
    w.Float(q.z);
    w.Float(q.w);
  }
  const std::vector<std::int64_t> values = PoseValues(t, first);
  for (std::size_t k = 0; k < parts * kValues; ++k) {
    std::int64_t prev = 0, prev2 = 0;
    const bool smooth = Smooth(k);
    for (std::size_t s = 0; s < samples; ++s) {
      const std::int64_t now = values[k * samples + s];
      // Smooth values of 100, 103, 107, 111 go out as 100, 3, 1, 0. Other values go out as their
      // plain change: 100, 3, 4, 4.
      w.Signed(smooth ? now - 2 * prev + prev2 : now - prev);
      // After the first sample both earlier values are set to it, as if the part had been at rest.
      // The second sample then costs its plain change and not a jump from zero.
      prev2 = s == 0 ? now : prev;
      prev = now;
    }
  }
  w.Varint(t.checkpointMs.size());
  // The varint is unsigned, so a negative time is written as 0; cast directly it would become a
  // huge number that the reader refuses.
  for (long long ms : t.checkpointMs) w.Varint(static_cast<std::uint64_t>(std::max(0LL, ms)));
  w.Byte(t.finishMs ? 1 : 0);
  if (t.finishMs) w.Varint(static_cast<std::uint64_t>(std::max(0LL, *t.finishMs)));
}

bool ReadPoses(ByteReader& r, PoseTrack& t) {
  std::size_t parts = 0, samples = 0;
  if (!r.Count(parts, kMaxParts)) return false;
  t.parts.resize(parts);
  for (auto& p : t.parts)
    if (!r.Text(p, kMaxName)) return false;
  // With 16 parts a sample needs at least 64 bytes, so 6400 bytes left allow at most 100 samples.
  // Dividing the bytes left avoids an overflowing product, and a track without parts must have no
  // samples, which also keeps the divisor from being zero.
  if (!r.Count(samples, kMaxSamples)) return false;
  // Every value of every sample takes at least a byte.
  if (parts == 0 ? samples > 0 : samples > r.Remaining() / (parts * kValues)) return false;
  std::vector<fl::Quaternion> first(parts);
  for (auto& q : first) {
    if (!r.Float(q.x) || !r.Float(q.y) || !r.Float(q.z) || !r.Float(q.w)) return false;
    // The squared length of a rotation should be close to 1. The test is written as a negated
    // range so that a NaN, which fails every comparison, is refused too.
    const float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (parts > 0 && samples > 0 && !(n > 0.5f && n < 1.5f)) return false;
  }
  // Bounds both the stored change and the running value at 2 to the 40th. The sum below is then at
  // most four times that, far inside 64 bits, so it cannot overflow.
  constexpr std::int64_t kLimit = 1LL << 40;
  std::vector<std::int64_t> values(parts * kValues * samples);
  for (std::size_t k = 0; k < parts * kValues; ++k) {
    std::int64_t prev = 0, prev2 = 0;
    const bool smooth = Smooth(k);
    for (std::size_t s = 0; s < samples; ++s) {
      std::int64_t d = 0;
      if (!r.Signed(d) || d > kLimit || d < -kLimit) return false;
      // Undoes the writer's step: 100, 3, 1, 0 become 100, 103, 107, 111 again. prev and prev2
      // must be updated exactly as in WritePoses, or the error grows with each sample.
      const std::int64_t now = smooth ? d + 2 * prev - prev2 : d + prev;
      if (now > kLimit || now < -kLimit) return false;
      prev2 = s == 0 ? now : prev;
      prev = now;
      values[k * samples + s] = now;
    }
  }
  t.samples.assign(samples, std::vector<PartPose>(parts));
  for (std::size_t s = 0; s < samples; ++s) {
    for (std::size_t p = 0; p < parts; ++p) {
      auto v = [&](std::size_t part, int i) {
        return values[(part * kValues + static_cast<std::size_t>(i)) * samples + s];
      };
      auto metres = [&](int i) {
        // Other parts are stored relative to the first part, so its steps for the same sample are
        // added back. The addition is done in whole steps and the division comes last.
        const std::int64_t steps = v(p, i) + (p == 0 ? 0 : v(0, i));
        return static_cast<float>(static_cast<double>(steps) / kPositionSteps);
      };
      t.samples[s][p].position = {metres(0), metres(1), metres(2)};
      // The turn goes on the left because TurnAboutZ measured it as to * from.Inverse(); swapping
      // the factors would turn about the part's own axis.
      t.samples[s][p].rotation = AboutZ(static_cast<double>(v(p, 3)) / kAngleSteps) * first[p];
    }
  }
  std::size_t checkpoints = 0;
  if (!r.Count(checkpoints, 10'000)) return false;
  t.checkpointMs.resize(checkpoints);
  for (auto& ms : t.checkpointMs) {
    std::uint64_t v = 0;
    // The bound keeps the value well inside a signed 64-bit integer before the cast.
    if (!r.Varint(v) || v > (1ULL << 40)) return false;
    ms = static_cast<long long>(v);
  }
  unsigned hasFinish = 0;
  // The byte is a yes or no, so anything above 1 is refused. On 0 the finish time stays unset,
  // which differs from a finish at 0 ms.
  if (!r.Byte(hasFinish) || hasFinish > 1) return false;
  t.finishMs.reset();
  if (hasFinish) {
    std::uint64_t v = 0;
    if (!r.Varint(v) || v > (1ULL << 40)) return false;
    t.finishMs = static_cast<long long>(v);
  }
  return true;
}

// --- The header --------------------------------------------------------------------------------

std::string Hex(std::uint64_t v) {
  static const char* digits = "0123456789abcdef";
  std::string s(16, '0');
  // Fills the digits from the last to the first, so the text has 16 digits with leading zeros; 31
  // ends in 1f. Text keeps all 64 bits, where a JSON number read as a double is exact only up to 2
  // to the 53rd.
  for (int i = 15; i >= 0; --i, v >>= 4) s[static_cast<std::size_t>(i)] = digits[v & 15];
  return s;
}

// Accepts exactly what Hex writes: 16 digits, lower case only. A failure midway leaves a partial
// number in out, so callers must look at the result first.
bool FromHex(const fl::Json& j, std::uint64_t& out) {
  if (!j.is_string()) return false;
  const std::string& s = j.get_ref<const std::string&>();
  if (s.size() != 16) return false;
  out = 0;
  for (char c : s) {
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (d < 0) return false;
    out = (out << 4) | static_cast<std::uint64_t>(d);
  }
  return true;
}

// The start time and accumulator are written as the bits of their doubles, because a replay has to
// start from the identical values. The frame count is a copy of the one in the body, which Decode
// compares.
fl::Json HeaderJson(const ReplayHeader& h, std::size_t frames) {
  fl::Json bindings = fl::Json::object();
  for (int a = 0; a < fl::Bindings::kActions; ++a) {
    const auto action = static_cast<fl::Action>(a);
    const fl::ActionBinding& b = h.bindings.Of(action);
    // Empty slots are left out, so a key held only in a later slot becomes the first name in the
    // list and is read into slot 0.
    fl::Json keys = fl::Json::array();
    for (fl::KeyCode k : b.keys)
      if (k != fl::KeyCode::None) keys.push_back(fl::KeyName(k));
    bindings[fl::Bindings::FileName(action)] = {{"keys", keys}, {"button", b.button}};
  }
  fl::Json held = fl::Json::array();
  for (fl::KeyCode k : h.keysHeld) held.push_back(fl::KeyName(k));
  return {{"game", h.gameVersion},
          {"simulation", h.simulationRevision},
          {"scene", h.scene},
          {"level", h.level},
          {"levelHash", Hex(h.levelHash)},
          {"screen", {h.screenWidth, h.screenHeight}},
          {"touch", h.touch},
          {"bindings", bindings},
          {"keysHeld", held},
          {"buttonsHeld", h.buttonsHeld},
          {"startTime", Hex(fl::BitCast<std::uint64_t>(h.startTime))},
          {"startAccumulator", Hex(fl::BitCast<std::uint64_t>(h.startAccumulator))},
          {"finished", h.finished},
          {"attempts", h.attempts},
          {"rideMs", h.rideMs},
          {"faults", h.faults},
          {"finalPoseHash", Hex(h.finalPoseHash)},
          {"frames", frames}};
}

// Stops at the first field that is absent, of the wrong type or out of range, and names it in
// error. h is filled along the way and is left half done on failure, so the caller should pass a
// replay it can throw away.
bool ReadHeader(const fl::Json& j, ReplayHeader& h, std::size_t& frames, std::string& error) {
  auto bad = [&](const char* what) {
    error = std::string("the replay's header has no valid ") + what;
    return false;
  };
  if (!j.is_object()) return bad("fields");
  auto text = [&](const char* key, std::string& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string() || it->get_ref<const std::string&>().size() > kMaxName)
      return false;
    out = it->get<std::string>();
    return true;
  };
  // The range is checked on the wide integer, so the casts to int further down cannot cut a number
  // short.
  auto whole = [&](const char* key, long long lo, long long hi, long long& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return false;
    out = it->get<long long>();
    return out >= lo && out <= hi;
  };
  auto flag = [&](const char* key, bool& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
  };
  auto hex = [&](const char* key, std::uint64_t& out) { return j.contains(key) && FromHex(j[key], out); };
  long long v = 0;
  if (!text("game", h.gameVersion)) return bad("game version");
  if (!whole("simulation", 0, 1 << 30, v)) return bad("simulation revision");
  h.simulationRevision = static_cast<int>(v);
  if (!text("scene", h.scene) || h.scene.empty()) return bad("scene");
  if (!whole("level", 1, 999, v)) return bad("level");
  h.level = static_cast<int>(v);
  if (!hex("levelHash", h.levelHash)) return bad("level hash");
  const fl::Json* screen = j.contains("screen") ? &j["screen"] : nullptr;
  if (!screen || !screen->is_array() || screen->size() != 2 || !(*screen)[0].is_number_integer() ||
      !(*screen)[1].is_number_integer())
    return bad("screen size");
  h.screenWidth = (*screen)[0].get<int>();
  h.screenHeight = (*screen)[1].get<int>();
  if (h.screenWidth < 16 || h.screenHeight < 16 || h.screenWidth > 8192 || h.screenHeight > 8192)
    return bad("screen size");
  if (!flag("touch", h.touch)) return bad("touch setting");
  const fl::Json* bindings = j.contains("bindings") ? &j["bindings"] : nullptr;
  if (!bindings || !bindings->is_object()) return bad("bindings");
  // Actions the file does not mention keep their default binding, while an action name that is not
  // known makes the whole header fail.
  h.bindings = fl::Bindings::Defaults();
  for (auto it = bindings->begin(); it != bindings->end(); ++it) {
    std::optional<fl::Action> action = fl::Bindings::FromFileName(it.key());
    const fl::Json& b = it.value();
    if (!action || !b.is_object() || !b.contains("keys") || !b["keys"].is_array() ||
        b["keys"].size() > fl::ActionBinding::kKeySlots || !b.contains("button") ||
        !b["button"].is_number_integer())
      return bad("bindings");
    fl::ActionBinding ab;
    for (std::size_t k = 0; k < b["keys"].size(); ++k) {
      if (!b["keys"][k].is_string()) return bad("bindings");
      ab.keys[k] = fl::KeyFromName(b["keys"][k].get<std::string>());
    }
    ab.button = b["button"].get<int>();
    h.bindings.Replace(*action, ab);
  }
  h.bindings.Repair();
  const fl::Json* held = j.contains("keysHeld") ? &j["keysHeld"] : nullptr;
  if (!held || !held->is_array() || held->size() > 64) return bad("held keys");
  h.keysHeld.clear();
  for (const auto& k : *held) {
    // An entry that is not text and a name that gives no key both end as None and are refused
    // together.
    fl::KeyCode code = k.is_string() ? fl::KeyFromName(k.get<std::string>()) : fl::KeyCode::None;
    if (code == fl::KeyCode::None) return bad("held keys");
    h.keysHeld.push_back(code);
  }
  const fl::Json* buttons = j.contains("buttonsHeld") ? &j["buttonsHeld"] : nullptr;
  if (!buttons || !buttons->is_array() || buttons->size() > fl::Input::kJoystickButtons)
    return bad("held buttons");
  h.buttonsHeld.clear();
  for (const auto& b : *buttons) {
    if (!b.is_number_integer() || b.get<int>() < 0 || b.get<int>() >= fl::Input::kJoystickButtons)
      return bad("held buttons");
    h.buttonsHeld.push_back(b.get<int>());
  }
  std::uint64_t bits = 0;
  if (!hex("startTime", bits)) return bad("start time");
  h.startTime = fl::BitCast<double>(bits);
  // Any 16 digits form some double, including NaN and infinity, so the value itself has to be
  // checked after the bits are read.
  if (!std::isfinite(h.startTime) || h.startTime < 0) return bad("start time");
  if (!hex("startAccumulator", bits)) return bad("start time");
  h.startAccumulator = fl::BitCast<double>(bits);
  if (!std::isfinite(h.startAccumulator) || h.startAccumulator < 0 || h.startAccumulator > 1)
    return bad("start time");
  if (!flag("finished", h.finished)) return bad("finish");
  if (!whole("attempts", 1, 1 << 30, v)) return bad("attempt count");
  h.attempts = static_cast<int>(v);
  if (!whole("rideMs", 0, 1LL << 40, h.rideMs)) return bad("ride time");
  if (!whole("faults", 0, 1 << 30, v)) return bad("faults");
  h.faults = static_cast<int>(v);
  if (!hex("finalPoseHash", h.finalPoseHash)) return bad("pose hash");
  if (!whole("frames", 0, static_cast<long long>(kMaxFrames), v)) return bad("frame count");
  frames = static_cast<std::size_t>(v);
  return true;
}

}  // namespace

// Rounds a tilt to what a file can hold, so a tilt passed through here comes back from Encode and
// Decode unchanged: 0.3 becomes 307/1024, about 0.2998, and 70 becomes 64.
fl::Vector3 QuantisedTilt(const fl::Vector3& tilt) {
  auto q = [](float v) { return static_cast<float>(TiltStep(std::clamp(v, -64.0f, 64.0f))) / kTiltSteps; };
  return {q(tilt.x), q(tilt.y), q(tilt.z)};
}

std::string Replay::Encode() const {
  ByteWriter body;
  WriteFrames(body, frames);
  WritePoses(body, poses);
  const std::string packed = fl::DeflateBytes(body.Bytes());

  ByteWriter w;
  for (char c : kMagic) w.Byte(static_cast<unsigned char>(c));
  w.Byte(kFormatVersion);
  w.Text(HeaderJson(header, frames.size()).dump());
  // The size before packing goes in front of the packed bytes, because InflateBytes is given it
  // when the body is unpacked.
  w.Varint(body.Bytes().size());
  w.Text(packed);
  // Taken once everything else is written, so it covers the magic, version and header as well as
  // the body. It must stay the last thing added.
  const std::uint32_t crc = fl::Crc32(w.Bytes());
  w.Fixed(crc);
  return std::move(w.Bytes());
}

bool Replay::Decode(std::string_view bytes, Replay& out, std::string& error) {
  // Nine bytes are the magic, the version and the checksum. With fewer, the cuts below would
  // overlap or run past the start.
  if (bytes.size() < 9 || std::memcmp(bytes.data(), kMagic, 4) != 0) {
    error = "not a replay file";
    return false;
  }
  const std::string_view content = bytes.substr(0, bytes.size() - 4);
  ByteReader tail(bytes.substr(bytes.size() - 4));
  std::uint32_t crc = 0;
  tail.Fixed(crc);
  // Checked before any field is read, so a damaged version byte is reported as damage and not as
  // another format.
  if (fl::Crc32(content) != crc) {
    error = "the replay file is damaged (its checksum does not match)";
    return false;
  }
  ByteReader r(content.substr(4));
  unsigned version = 0;
  r.Byte(version);
  // The layout after this byte belongs to the version, so nothing more is read until it matches.
  if (version != kFormatVersion) {
    error = "the replay is in format " + std::to_string(version) + "; this game reads format " +
            std::to_string(kFormatVersion);
    return false;
  }
  std::string headerText, packed;
  std::uint64_t bodySize = 0;
  if (!r.Text(headerText, 1 << 16) || !r.Varint(bodySize) || bodySize > kMaxFileBytes ||
      !r.Text(packed, kMaxFileBytes) || !r.AtEnd()) {
    error = "the replay file is cut short or has extra bytes";
    return false;
  }
  // Parsing is asked not to throw; bad text gives a discarded value, tested below.
  const fl::Json header = fl::Json::parse(headerText, nullptr, false);
  std::size_t frameCount = 0;
  Replay replay;
  if (header.is_discarded()) {
    error = "the replay's header is not readable";
    return false;
  }
  if (!ReadHeader(header, replay.header, frameCount, error)) return false;
  std::optional<std::string> body = fl::InflateBytes(packed, static_cast<std::size_t>(bodySize));
  if (!body) {
    error = "the replay's contents do not unpack";
    return false;
  }
  ByteReader b(*body);
  // Frames come first, as Encode wrote them, and their number must agree with the header. Bytes
  // left after the poses also make the file invalid.
  if (!ReadFrames(b, replay.frames) || replay.frames.size() != frameCount || !ReadPoses(b, replay.poses) ||
      !b.AtEnd()) {
    error = "the replay's frames or poses are not valid";
    return false;
  }
  // The result is built in a local and moved out only here, so a failed decode leaves the caller's
  // replay as it was.
  out = std::move(replay);
  return true;
}

bool Replay::Save(const std::filesystem::path& path, std::string& error) const {
  const std::string bytes = Encode();
  // A bare file name has no parent path, and then there is no folder to create.
  if (path.has_parent_path()) fl::LocalFiles::CreateFolder(path.parent_path());
  if (std::error_code ec =
          fl::LocalFiles::WriteAllBytes(path, std::vector<unsigned char>(bytes.begin(), bytes.end()))) {
    error = "cannot write " + path.string() + ": " + ec.message();
    return false;
  }
  return true;
}

bool Replay::Load(const std::filesystem::path& path, Replay& out, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = "there is no replay file " + path.string();
    return false;
  }
  // The size is checked before the content is read, so an oversized file is refused without being
  // loaded into memory.
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size > kMaxFileBytes) {
    error = "cannot read " + path.string() + (ec ? ": " + ec.message() : ": larger than any replay");
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A stream that could not be opened is in a failed state without being at its end, and is caught
  // here.
  if (!in.good() && !in.eof()) {
    error = "cannot read " + path.string();
    return false;
  }
  if (!Decode(bytes, out, error)) {
    error = path.filename().string() + ": " + error;
    return false;
  }
  return true;
}
