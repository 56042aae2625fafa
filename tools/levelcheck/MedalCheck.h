#pragma once
// The medal times on a level's root: there, whole milliseconds, each medal slower than the one
// above it, and gold slower than the proof ride (the autopilot's finishing ride), so every gold
// is known to be winnable.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "LevelCheck.h"
#include "platform/core/ClassInfo.h"

// The proof rides' ride-clock times by level number, from a file {"1": ms, ...}; none when the
// file is missing. A file that does not read is one fault (in `faults`).
std::optional<std::map<int, long long>> ReadProofTimes(const std::string& file,
                                                       std::vector<LevelFault>& faults);

// The faults of a level's medal times; `proofMs` is its proof ride's time when known.
std::vector<LevelFault> CheckMedalTimes(const fl::Json& tree, const std::string& rootPath,
                                        std::optional<long long> proofMs);
