#pragma once
// Numbered screenshots of one ride in a folder of their own: "level03_00_start.png",
// "level03_01_crash.png", ... (a kind such as "view" goes between the level and the number).
// Without a folder, or headless without a display, nothing is taken.

#include <filesystem>
#include <string>

namespace fl {
class Runtime;
}

class RideShots {
 public:
  RideShots(std::filesystem::path dir, int level, std::string kind = {})
      : dir_(std::move(dir)), level_(level), kind_(std::move(kind)) {}

  void Take(fl::Runtime& rt, const std::string& name);

 private:
  std::filesystem::path dir_;
  int level_;
  std::string kind_;
  int next_ = 0;
};
