#pragma once
// The models the world is drawn with, read once from the data folder and shared by every
// renderer that names them. A model that cannot be read is reported once and stays empty.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/render/MeshBuilder.h"

namespace fl {

class ModelCache {
 public:
  using Warn = std::function<void(const std::string&)>;
  explicit ModelCache(std::filesystem::path gameDataDir, Warn warn = {})
      : gameDataDir_(std::move(gameDataDir)), warn_(std::move(warn)) {}

  // The model of that name below the data folder ("meshes/tree.json"); an empty mesh when it
  // cannot be read.
  std::shared_ptr<const Mesh> Get(const std::string& name);
  std::size_t Size() const { return models_.size(); }

 private:
  std::filesystem::path gameDataDir_;
  Warn warn_;
  std::map<std::string, std::shared_ptr<const Mesh>> models_;
};

}  // namespace fl
