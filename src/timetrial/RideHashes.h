#pragma once
// The hashes a replay carries: of the level's data (so a replay of a changed level is known),
// and of the bike's bodies at the end (so a replay that reproduced is told from one that did not).

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "timetrial/PoseTrack.h"

// 64-bit FNV-1a.
std::uint64_t HashBytes(std::string_view bytes, std::uint64_t seed = 0xcbf29ce484222325ull);

// The level's template and the bike's, read as data (so spacing and key order do not count), the
// level's medal times left out (they are set from the proof ride that is hashed with them). 0 when
// the level cannot be read.
std::uint64_t LevelHash(const std::filesystem::path& gameDataDir, int level);

// The poses to the bit.
std::uint64_t PoseHash(const std::vector<PartPose>& poses);
