#pragma once
// The build list: scene indexes and names mapped to scene files, and the named layers.

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace fl {

struct SceneEntry {
  std::string name;
  std::string file;  // relative to the data folder
};

class BuildList {
 public:
  // Reads data/build.json; throws LoadError naming the file and field on a bad file.
  static BuildList Load(const std::filesystem::path& gameDataDir);

  const std::vector<SceneEntry>& Scenes() const { return scenes_; }
  int IndexOf(const std::string& name) const;  // -1 when absent
  const SceneEntry* At(int index) const;
  void Add(SceneEntry e) { scenes_.push_back(std::move(e)); }

  // 32 layers; empty names are unused. Layer 0 is "Default".
  const std::array<std::string, 32>& Layers() const { return layers_; }
  void SetLayerName(int layer, std::string name) {
    layers_.at(static_cast<std::size_t>(layer)) = std::move(name);
  }
  int LayerIndex(const std::string& name) const;  // -1 when absent
  // Pairs of layers that never collide, from the start ("ignoreLayerCollisions").
  const std::vector<std::pair<int, int>>& IgnoredLayerPairs() const { return ignoredPairs_; }

 private:
  std::vector<SceneEntry> scenes_;
  std::vector<std::pair<int, int>> ignoredPairs_;
  std::array<std::string, 32> layers_{"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
};

}  // namespace fl
