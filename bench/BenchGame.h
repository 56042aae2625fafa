#pragma once
// What the game benchmarks share: the game's runtime on the source data with a player folder of
// its own (removed afterwards), and percentiles of measured times.

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/BuildList.h"
#include "platform/core/DataPaths.h"
#include "platform/core/Runtime.h"
#include "platform/store/KeyValueStore.h"

namespace flbench {

struct BenchGame {
  explicit BenchGame(const std::string& name) : player(UniqueFolder(name)) {
    std::filesystem::create_directories(player);
    fl::RuntimeOptions ro;
    ro.gameDataDir = FLIPLINE_SOURCE_DATA_DIR;
    ro.playerDir = player;
    rt = std::make_unique<fl::Runtime>(ro);
    rt->Log().SetPrintLevel(fl::LogLevel::Off);
    rt->Build() = fl::BuildList::Load(ro.gameDataDir);
    rt->Store().Open(fl::StoreFile(player));
  }
  ~BenchGame() {
    rt.reset();
    std::error_code ec;
    std::filesystem::remove_all(player, ec);
  }
  BenchGame(const BenchGame&) = delete;
  BenchGame& operator=(const BenchGame&) = delete;

  std::filesystem::path player;
  std::unique_ptr<fl::Runtime> rt;

 private:
  static std::filesystem::path UniqueFolder(const std::string& name) {
    static std::atomic<int> made{0};
    return std::filesystem::temp_directory_path() /
           (name + std::to_string(::getpid()) + "-" + std::to_string(made++));
  }
};

// The q-quantile (0..1) of the values; 0 when there are none.
inline double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(static_cast<double>(v.size()) * q))];
}

}  // namespace flbench
