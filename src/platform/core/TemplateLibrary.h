#pragma once
// Stored object trees (templates) and scene files, read from the game's data folder once and kept.

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/core/ClassInfo.h"

namespace fl {

class TemplateLibrary {
 public:
  void SetGameDataDir(std::filesystem::path dir) { gameDataDir_ = std::move(dir); }
  const std::filesystem::path& GameDataDir() const { return gameDataDir_; }

  // The parsed template "templates/<name>.json". Throws LoadError when it is missing or not JSON.
  std::shared_ptr<const Json> Get(const std::string& name);
  bool Exists(const std::string& name) const;
  // Any JSON file under the game's data folder, by relative path.
  std::shared_ptr<const Json> GetFile(const std::string& relativePath);
  // Adds a template from memory (tests, tools); it hides a file of the same name.
  void Put(const std::string& name, Json tree);
  // Forgets what was read from files; templates put from memory stay.
  void Clear() { cache_.clear(); }

  // Template names are plain names: letters, digits, '_', '-', ' ' and '.', never "..".
  static bool IsValidName(const std::string& name);

 private:
  std::filesystem::path gameDataDir_;
  std::map<std::string, std::shared_ptr<const Json>> cache_;
  std::map<std::string, std::shared_ptr<const Json>> pinned_;
};

}  // namespace fl
