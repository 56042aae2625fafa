/*
 * Finds JSON trees by name or relative path and hands out shared, read-only copies. A lookup tries
 * the trees put in from memory, then those already read, and only then the disk. Both maps use the
 * relative path as key, so "bike" is stored under "templates/bike.json".
 */
#include "platform/core/TemplateLibrary.h"

#include "platform/core/DataFile.h"
#include "platform/core/LoadContext.h"

namespace fl {

bool TemplateLibrary::IsValidName(const std::string& name) {
  // With no slash in the allowed set, a name stays a single file directly in the templates folder.
  // "a.b" passes, "a..b" does not.
  if (name.empty() || name.size() > 128 || name.find("..") != std::string::npos) return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
              c == '-' || c == ' ' || c == '.';
    if (!ok) return false;
  }
  return true;
}

bool TemplateLibrary::Exists(const std::string& name) const {
  if (!IsValidName(name)) return false;
  if (cache_.count("templates/" + name + ".json") || pinned_.count("templates/" + name + ".json"))
    return true;
  // The error code overload makes a failed file check answer false instead of throwing. The
  // content is not parsed here, so Get can still throw for a name that exists.
  std::error_code ec;
  return std::filesystem::is_regular_file(gameDataDir_ / "templates" / (name + ".json"), ec);
}

std::shared_ptr<const Json> TemplateLibrary::Get(const std::string& name) {
  if (!IsValidName(name)) throw LoadError("\"" + DataFile::Shown(name) + "\" is not a valid template name");
  return GetFile("templates/" + name + ".json");
}

std::shared_ptr<const Json> TemplateLibrary::GetFile(const std::string& relativePath) {
  if (auto p = pinned_.find(relativePath); p != pinned_.end()) return p->second;
  auto it = cache_.find(relativePath);
  if (it != cache_.end()) return it->second;
  std::filesystem::path file = gameDataDir_ / relativePath;
  std::string text, error;
  Json j;
  if (!DataFile::Read(file, DataFile::kMaxJsonBytes, text, error) || !DataFile::ParseJson(text, j, error))
    throw LoadError(file.string() + ": " + error);
  auto shared = std::make_shared<const Json>(std::move(j));
  // Reached only after a good parse, so a file that failed is read again on the next call.
  cache_[relativePath] = shared;
  return shared;
}

void TemplateLibrary::Put(const std::string& name, Json tree) {
  pinned_["templates/" + name + ".json"] = std::make_shared<const Json>(std::move(tree));
}

}  // namespace fl
