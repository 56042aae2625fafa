/*
 * Finds textures by data name: Get answers from its map and, on a miss, has LoadUncached check the
 * name and read the file.
 */
#include "platform/render/TextureCache.h"

namespace fl {

bool TextureCache::NameInsideData(const std::string& name) {
  if (name.empty() || name.find('\0') != std::string::npos) return false;
  std::filesystem::path p(name);
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
  // Even "a/../b", which would stay inside, is refused; a file called "a..b" passes.
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

TexturePtr TextureCache::LoadUncached(const std::filesystem::path& gameDataDir, const std::string& name,
                                      std::string* error, bool defer) {
  if (!NameInsideData(name)) {
    if (error) *error = "\"" + name + "\" is not a name inside the game's data";
    return nullptr;
  }
  std::string why;
  // Deferred, a PNG with a good header but damaged pixels still comes back non-null.
  TexturePtr t =
      defer ? Texture::OpenFile(gameDataDir / name, &why) : Texture::LoadFile(gameDataDir / name, &why);
  if (!t) {
    if (error) *error = "\"" + name + "\" cannot be read (" + why + ")";
    return nullptr;
  }
  t->SetName(name);
  return t;
}

TexturePtr TextureCache::Get(const std::string& name, std::string* error) {
  auto it = textures_.find(name);
  if (it != textures_.end()) return it->second;
  TexturePtr t = LoadUncached(gameDataDir_, name, error, defer_);
  // Failures are not kept, so the next Get tries the file again.
  if (t) textures_[name] = t;
  return t;
}

}  // namespace fl
