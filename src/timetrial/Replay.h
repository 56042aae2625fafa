#pragma once
// A recorded ride: everything that fed the simulation, frame by frame (the frame's length and its
// physics steps, the input events, the stick and the tilt), so that playing it back gives the
// same ride to the bit on the same build; and the bike's poses at 25 Hz (a PoseTrack) for ghosts
// and for replays that no longer reproduce. The file layout is in docs/replays.md.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Bindings.h"
#include "platform/input/Input.h"
#include "timetrial/PoseTrack.h"

struct ReplayFrame {
  double delta = 0;  // game seconds the frame advanced the clock by (0 while paused)
  int steps = 0;     // physics steps the frame ran
  std::vector<fl::InputEvent> events;
  fl::Vector2 stick;  // the controller's stick
  fl::Vector3 tilt;   // the accelerometer as the game read it, in steps of 1/1024 g

  // To the bit: the clock adds the lengths up.
  friend bool operator==(const ReplayFrame&, const ReplayFrame&) = default;
};

struct ReplayHeader {
  std::string gameVersion;
  int simulationRevision = 0;
  std::string scene;  // the scene the ride was ridden in
  int level = 0;
  std::uint64_t levelHash = 0;
  int screenWidth = 1280, screenHeight = 720;  // the on-screen controls are laid out on it
  bool touch = false;                          // the touch controls were on
  fl::Bindings bindings = fl::Bindings::Defaults();
  std::vector<fl::KeyCode> keysHeld;  // held when the ride began
  std::vector<int> buttonsHeld;       // controller buttons held when the ride began
  double startTime = 0;               // the game clock before the first frame
  double startAccumulator = 0;        // game time not yet stepped then
  bool finished = false;
  int attempts = 1;      // starts and restarts of the level; the poses are of the last one
  long long rideMs = 0;  // the ride clock at the end
  int faults = 0;
  std::uint64_t finalPoseHash = 0;  // the bike's bodies after the last frame

  friend bool operator==(const ReplayHeader&, const ReplayHeader&) = default;
};

class Replay {
 public:
  static constexpr int kFormatVersion = 1;
  static constexpr std::size_t kMaxFileBytes = 64u << 20;

  ReplayHeader header;
  std::vector<ReplayFrame> frames;
  PoseTrack poses;

  std::string Encode() const;
  // Reads a replay; false with the reason for anything that is not a whole replay of a format
  // this game reads.
  static bool Decode(std::string_view bytes, Replay& out, std::string& error);

  bool Save(const std::filesystem::path& path, std::string& error) const;
  static bool Load(const std::filesystem::path& path, Replay& out, std::string& error);
};

// The tilt as a replay keeps it.
fl::Vector3 QuantisedTilt(const fl::Vector3& tilt);
