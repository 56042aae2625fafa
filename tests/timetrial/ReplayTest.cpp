// A replay's file: what goes in comes back (to the bit for everything that feeds the ride, within
// the kept steps for the poses), it stays small, and anything that is not a whole replay of this
// format is refused with the reason.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/core/Deflate.h"
#include "support/EngineTestRuntime.h"
#include "timetrial/Replay.h"

namespace {

// Sends one varied replay through Encode and Decode, and once through Save and Load, then compares
// the result with the original. Header and frames must match exactly, while poses only have to
// come back within small tolerances. The refusal tests damage the encoded bytes and look for the
// reason in the error text, relying on the format number at byte 4 and a four-byte checksum at the
// end. The last test leaves files aside and samples a hand-made PoseTrack between and beyond its
// poses.
Replay SampleReplay() {
  Replay r;
  ReplayHeader& h = r.header;
  h.gameVersion = "1.2.3";
  h.simulationRevision = 4;
  h.scene = "Main";
  h.level = 7;
  // Needs more bits than a double holds exactly, so a hash that passed through floating point
  // would come back changed.
  h.levelHash = 0x0123456789abcdefull;
  h.screenWidth = 844;
  h.screenHeight = 390;
  h.touch = true;
  h.bindings.SetKey(fl::Action::Throttle, 0, fl::KeyCode::I);
  h.keysHeld = {fl::KeyCode::UpArrow};
  h.buttonsHeld = {3};
  h.startTime = 12.345678901234;
  // Differs from 1/75 only around the seventeenth decimal, so any rounding on the way shows up in
  // the exact comparison.
  h.startAccumulator = 0.013333333333333345;
  h.finished = true;
  h.attempts = 2;
  h.rideMs = 41240;
  h.faults = 2;
  h.finalPoseHash = 0xfedcba9876543210ull;
  // Window frames in whole microseconds, a headless 1/60 s, a pause, and a length that is neither.
  const double deltas[] = {0.016667, 0.016667, 1.0 / 60, 1.0 / 60, 0, 0.0391, 0.1 / 3};
  // The second field is 2 for 0.0391 and 0.1/3 and 1 for the others, the pause included. Input is
  // added to frames 1 to 3 below; the rest stay without any.
  for (double d : deltas) r.frames.push_back({d, d > 0.02 ? 2 : 1, {}, {}, {}});
  r.frames[1].events = {
      {fl::InputEvent::Key, static_cast<int>(fl::KeyCode::UpArrow), true, {}, fl::TouchPhase::Began},
      {fl::InputEvent::Mouse, 0, true, {}, fl::TouchPhase::Began},
      {fl::InputEvent::MouseMove, 0, false, {640.5f, 12.25f}, fl::TouchPhase::Began},
      {fl::InputEvent::TouchEv, 3, false, {100, 700}, fl::TouchPhase::Moved},
      {fl::InputEvent::Joy, 19, false, {}, fl::TouchPhase::Began}};
  r.frames[2].stick = {0.75f, -1};
  // Quantised beforehand because frames are compared exactly; a raw tilt could come back slightly
  // moved.
  r.frames[3].tilt = QuantisedTilt({0.3f, -0.9f, 0.1f});
  // Two parts riding off, one of them spinning over several turns.
  r.poses.parts = {"Chassis", "RearWheel"};
  // 200 samples at 25 a second cover eight seconds. The wheel turns 0.36 radians between samples,
  // well under half a turn, and over eleven full turns in all.
  for (int s = 0; s < 200; ++s) {
    const float t = static_cast<float>(s) / 25;
    const fl::Quaternion tilt = fl::Quaternion::Euler(0, 0, 20 * std::sin(t));
    r.poses.samples.push_back({{{5 * t, 1 + std::sin(t), 0.5f}, tilt},
                               {{5 * t - 0.7f, 0.6f + std::sin(t), 0.5f}, AboutZ(-9.0 * t)}});
  }
  r.poses.checkpointMs = {12000, 30480};
  r.poses.finishMs = 41240;
  return r;
}

TEST(ReplayTest, WhatFeedsTheRideComesBackToTheBit) {
  const Replay in = SampleReplay();
  Replay out;
  std::string error;
  ASSERT_TRUE(Replay::Decode(in.Encode(), out, error)) << error;
  // Everything compared to the bit (the frame lengths too: the clock adds them up).
  EXPECT_TRUE(out.header == in.header);
  // Spelled out besides the whole-header comparison, so a field that the comparison overlooked
  // would still be caught here.
  EXPECT_EQ(out.header.startTime, 12.345678901234);
  EXPECT_EQ(out.header.bindings.Of(fl::Action::Throttle).keys[0], fl::KeyCode::I);
  ASSERT_EQ(out.frames.size(), in.frames.size());
  for (std::size_t i = 0; i < in.frames.size(); ++i)
    EXPECT_TRUE(out.frames[i] == in.frames[i]) << "frame " << i;
  EXPECT_EQ(out.frames[1].events.size(), 5u);
}

TEST(ReplayTest, PosesComeBackWithinTheirStepsAndTheTurnsUnwrap) {
  const Replay in = SampleReplay();
  Replay out;
  std::string error;
  ASSERT_TRUE(Replay::Decode(in.Encode(), out, error)) << error;
  EXPECT_EQ(out.poses.parts, in.poses.parts);
  EXPECT_EQ(out.poses.checkpointMs, in.poses.checkpointMs);
  EXPECT_EQ(out.poses.finishMs, in.poses.finishMs);
  ASSERT_EQ(out.poses.samples.size(), in.poses.samples.size());
  for (std::size_t s = 0; s < in.poses.samples.size(); ++s)
    for (std::size_t p = 0; p < 2; ++p) {
      const PartPose &a = in.poses.samples[s][p], &b = out.poses.samples[s][p];
      EXPECT_NEAR(b.position.x, a.position.x, 0.005) << "sample " << s;
      EXPECT_NEAR(b.position.y, a.position.y, 0.005);
      EXPECT_NEAR(b.position.z, a.position.z, 0.005);
      // Compares the turn between the two rotations, not their components, since a quaternion and
      // its negative are the same rotation.
      EXPECT_LT(std::fabs(TurnAboutZ(a.rotation, b.rotation)), 0.003) << "sample " << s << " part " << p;
    }
}

TEST(ReplayTest, AMinuteOfPosesFitsInTwentyFiveKilobytes) {
  // A bike of ten bodies shaking over rough ground for a minute.
  Replay r = SampleReplay();
  // Keeps the two names already there and adds eight called "Part", to match the ten poses in each
  // sample.
  r.poses.parts.resize(10, "Part");
  r.poses.samples.clear();
  for (int s = 0; s < 60 * 25; ++s) {
    const double t = s / 25.0;
    std::vector<PartPose> sample;
    for (int p = 0; p < 10; ++p) {
      const double shake = 0.01 * std::sin(t * 37 + p);
      // Part 1 spins 1.2 radians between samples, still under half a turn; the others rock, each
      // with its own phase so that they do not move alike.
      sample.push_back({{static_cast<float>(8 * t + 0.1 * p), static_cast<float>(2 + std::sin(t) + shake), 0},
                        AboutZ(p == 1 ? -30 * t : 0.3 * std::sin(t * 3 + p))});
    }
    r.poses.samples.push_back(std::move(sample));
  }
  // 1500 samples of ten parts are 15000 poses, which leaves about 1.7 bytes for each. Seven plain
  // floats a pose would take 28.
  EXPECT_LT(r.Encode().size(), 25u * 1024);
}

TEST(ReplayTest, RefusesWhatIsNotAWholeReplay) {
  const std::string good = SampleReplay().Encode();
  std::string error;
  Replay out;
  // The untouched bytes must decode first, so that each refusal below comes from the change made
  // to them.
  ASSERT_TRUE(Replay::Decode(good, out, error)) << error;

  std::string otherFormat = good;
  otherFormat[4] = 9;
  std::string flipped = good;
  flipped[good.size() / 2] ^= 0x20;
  // The expected reasons fix the order of the checks: the opening bytes first, then the checksum,
  // and the format number only after that.
  struct Case {
    const char* what;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"empty", "", "not a replay"},
      {"another kind of file", "\x89PNG\r\n\x1a\n" + good.substr(8), "not a replay"},
      {"cut short", good.substr(0, good.size() - 10), "checksum"},
      {"one bit changed", flipped, "checksum"},
      {"another format", otherFormat, "checksum"},  // the checksum covers the format byte too
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(Replay::Decode(c.bytes, out, error)) << c.what;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
  }
}

TEST(ReplayTest, SaysWhichFormatItReads) {
  // A replay of a later format, whole and with its own checksum, is refused by name.
  std::string later = SampleReplay().Encode();
  later[4] = static_cast<char>(Replay::kFormatVersion + 1);
  // Drops the old checksum. The new one is taken over all that remains, changed format byte
  // included, and appended lowest byte first: 0x11223344 becomes 44 33 22 11.
  later.resize(later.size() - 4);
  const std::uint32_t crc = fl::Crc32(later);
  for (int i = 0; i < 4; ++i) later.push_back(static_cast<char>((crc >> (8 * i)) & 0xff));
  Replay out;
  std::string error;
  EXPECT_FALSE(Replay::Decode(later, out, error));
  EXPECT_NE(error.find("this game reads format 1"), std::string::npos) << error;
}

TEST(ReplayTest, SavesAndLoadsFromTheDisk) {
  const auto dir = fltest::MakeTempDir("replays");
  const Replay in = SampleReplay();
  std::string error;
  // The folder "deep" does not exist yet, so Save has to create it.
  ASSERT_TRUE(in.Save(dir / "deep" / "level7-best.flr", error)) << error;
  Replay out;
  ASSERT_TRUE(Replay::Load(dir / "deep" / "level7-best.flr", out, error)) << error;
  EXPECT_EQ(out.header.rideMs, 41240);
  EXPECT_FALSE(Replay::Load(dir / "none.flr", out, error));
  EXPECT_NE(error.find("there is no replay file"), std::string::npos) << error;
  std::filesystem::remove_all(dir);
}

TEST(PoseTrackTest, SamplesBetweenItsPosesAndHoldsTheLastOne) {
  PoseTrack t;
  t.parts = {"Chassis"};
  t.samples = {{{{0, 0, 0}, AboutZ(0)}}, {{{1, 2, 0}, AboutZ(0.4)}}};
  std::vector<PartPose> out;
  // 0.02 s is half of the 0.04 s interval, so x is 0.5, y is 1.0 and the turn is 0.2 of 0.4.
  ASSERT_TRUE(t.Sample(0.02, out));  // halfway between the samples 1/25 s apart
  EXPECT_NEAR(out[0].position.x, 0.5, 1e-5);
  EXPECT_NEAR(out[0].position.y, 1.0, 1e-5);
  EXPECT_NEAR(TurnAboutZ(AboutZ(0), out[0].rotation), 0.2, 1e-4);
  ASSERT_TRUE(t.Sample(10, out));
  EXPECT_NEAR(out[0].position.x, 1, 1e-6);
  // Two samples span a single interval, so the duration is 1/25 s and not 2/25.
  EXPECT_DOUBLE_EQ(t.Duration(), 1.0 / 25);
  EXPECT_EQ(t.PartIndex("Chassis"), 0);
  EXPECT_EQ(t.PartIndex("Nope"), -1);
  // An empty track has no pose to hold, so Sample returns false and callers must check that before
  // reading the output.
  EXPECT_FALSE(PoseTrack{}.Sample(0, out));
}

}  // namespace
