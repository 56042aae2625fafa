#pragma once
// Textures of the game's data by name, each read from disk once.

#include <filesystem>
#include <map>
#include <string>

#include "platform/render/Texture.h"

namespace fl {

class TextureCache {
 public:
  explicit TextureCache(std::filesystem::path gameDataDir) : gameDataDir_(std::move(gameDataDir)) {}

  // The texture of that name below the data folder, or null (reason in *error).
  TexturePtr Get(const std::string& name, std::string* error = nullptr);
  std::size_t Size() const { return textures_.size(); }
  // Textures read from now on wait to be decoded until something asks for their pixels (see
  // Texture::OpenFile): for a headless run, which draws only when it takes a screenshot.
  void SetDeferDecoding(bool on) { defer_ = on; }
  void Clear() { textures_.clear(); }

  // Data names are relative paths that stay inside the data folder.
  static bool NameInsideData(const std::string& name);

  // Reads a texture without caching; the rules on names are the same.
  static TexturePtr LoadUncached(const std::filesystem::path& gameDataDir, const std::string& name,
                                 std::string* error, bool defer = false);

 private:
  std::filesystem::path gameDataDir_;
  std::map<std::string, TexturePtr> textures_;
  bool defer_ = false;
};

}  // namespace fl
