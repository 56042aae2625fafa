/*
 * The two folder lookups try locations in a fixed order and return the first that qualifies.
 * Environment folders qualify by their text alone, without a look at the disk, while a game data
 * folder must hold its marker file.
 */
#include "platform/core/DataPaths.h"

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

namespace fl {

namespace {

// An environment variable that names an absolute folder, or an empty path.
std::filesystem::path AbsoluteFromEnv(const char* name) {
  const char* value = std::getenv(name);
  // Unset and empty read alike, so an empty XDG_DATA_HOME falls through to HOME.
  if (!value || !*value) return {};
  std::filesystem::path path(value);
  return path.is_absolute() ? path : std::filesystem::path{};
}

}  // namespace

std::filesystem::path DefaultPlayerDir() {
  if (auto xdg = AbsoluteFromEnv("XDG_DATA_HOME"); !xdg.empty()) return xdg / "flipline";
  if (auto home = AbsoluteFromEnv("HOME"); !home.empty()) return home / ".local" / "share" / "flipline";
  std::error_code ec;
  std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  // A missing temporary folder is reported through ec instead of being thrown.
  if (ec || temp.empty()) temp = "/tmp";
  // The temporary folder is shared by every user of the machine; keep each user's saves apart.
  return temp / ("flipline-" + std::to_string(static_cast<unsigned long>(::getuid())));
}

std::filesystem::path StoreFile(const std::filesystem::path& playerDir) {
  return playerDir / "store.sqlite3";
}

std::filesystem::path FindGameData(const std::filesystem::path& program,
                                   const std::filesystem::path& sourceData) {
  namespace fs = std::filesystem;
  std::vector<fs::path> candidates;
  if (!program.empty()) {
    const fs::path dir = program.parent_path();
    const fs::path prefix = dir.parent_path();
    // For /opt/bin/flipline, dir is /opt/bin and prefix is /opt, so the second candidate is
    // /opt/share/flipline.
    candidates = {dir / "data", prefix / "share" / "flipline", prefix / "share" / "games" / "flipline"};
  }
  if (!sourceData.empty()) candidates.push_back(sourceData);
  std::error_code ec;
  // A candidate that cannot be examined sets ec and counts as no match, so the search goes on.
  for (const fs::path& candidate : candidates)
    if (fs::is_regular_file(candidate / "build.json", ec)) return candidate;
  return {};
}

}  // namespace fl
