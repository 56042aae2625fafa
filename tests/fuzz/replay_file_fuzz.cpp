// A replay file from the player's folder, a download or a friend: read it, and what was read
// writes back to a file that reads the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "timetrial/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Replay replay;
  std::string error;
  const bool ok = Replay::Decode(std::string_view(reinterpret_cast<const char*>(data), size), replay, error);
  // A refused file says why; an accepted one says nothing.
  if (ok != error.empty()) __builtin_trap();
  if (!ok) return 0;
  Replay again;
  if (!Replay::Decode(replay.Encode(), again, error) || again.frames.size() != replay.frames.size() ||
      again.poses.samples.size() != replay.poses.samples.size())
    __builtin_trap();
  return 0;
}
