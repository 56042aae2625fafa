// A scripted run read from a file the player or a tool wrote.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/input/InputTimeline.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fl::InputTimeline timeline;
  std::string error;
  bool ok = timeline.LoadText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.jsonl", error);
  // A refused file says why; an accepted one says nothing.
  if (ok == error.empty()) return 0;
  __builtin_trap();
}
