/*
 * Folds bytes into a running 64-bit hash and builds the level and pose hashes by chaining: one
 * call's result seeds the next, so the order of the pieces counts. Level data is parsed and dumped
 * again before hashing, while poses go in as raw float bits.
 */
#include "timetrial/RideHashes.h"

#include <bit>
#include <fstream>
#include <string>

#include "platform/core/BitCast.h"
#include "platform/core/ClassInfo.h"

std::uint64_t HashBytes(std::string_view bytes, std::uint64_t h) {
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

namespace {

bool ReadJson(const std::filesystem::path& path, fl::Json& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // With exceptions off, malformed JSON comes back as a discarded value, which the return turns
  // into false.
  out = fl::Json::parse(in, nullptr, false);
  return !out.is_discarded();
}

}  // namespace

std::uint64_t LevelHash(const std::filesystem::path& gameDataDir, int level) {
  fl::Json levelData, bike;
  if (!ReadJson(gameDataDir / "templates" / ("Level" + std::to_string(level) + ".json"), levelData) ||
      !ReadJson(gameDataDir / "templates" / "Motorcycle.json", bike))
    return 0;
  if (levelData.is_object() && levelData.contains("components") && levelData["components"].is_array()) {
    fl::Json& components = levelData["components"];
    // erase returns the element after the removed one, so the iterator steps on only when nothing
    // was removed.
    for (auto it = components.begin(); it != components.end();) {
      if (it->is_object() && it->value("type", "") == "MedalTimes")
        it = components.erase(it);
      else
        ++it;
    }
    // A level without other components hashes as one that never had medal times.
    if (components.empty()) levelData.erase("components");
  }
  return HashBytes(bike.dump(), HashBytes(levelData.dump()));
}

std::uint64_t PoseHash(const std::vector<PartPose>& poses) {
  std::uint64_t h = HashBytes(std::to_string(poses.size()));
  for (const PartPose& p : poses) {
    const float v[7] = {p.position.x, p.position.y, p.position.z, p.rotation.x,
                        p.rotation.y, p.rotation.z, p.rotation.w};
    for (float f : v) {
      const auto bits = fl::BitCast<std::uint32_t>(f);
      // Low byte first by shifts, so the machine's byte order does not matter: 1.0f goes in as 00
      // 00 80 3F.
      const char b[4] = {static_cast<char>(bits), static_cast<char>(bits >> 8), static_cast<char>(bits >> 16),
                         static_cast<char>(bits >> 24)};
      h = HashBytes(std::string_view(b, 4), h);
    }
  }
  return h;
}
