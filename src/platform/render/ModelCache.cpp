/*
 * Loads each named model once and hands out the same shared mesh afterwards.
 */
#include "platform/render/ModelCache.h"

#include "platform/render/ModelFile.h"
#include "platform/render/TextureCache.h"

namespace fl {

std::shared_ptr<const Mesh> ModelCache::Get(const std::string& name) {
  if (auto it = models_.find(name); it != models_.end()) return it->second;
  auto mesh = std::make_shared<Mesh>();
  std::string error;
  if (!TextureCache::NameInsideData(name))
    error = "is not a name inside the game's data";
  else if (!ModelFile::Load(gameDataDir_ / name, *mesh, error))
    *mesh = Mesh{};
  if (!error.empty() && warn_) warn_("model \"" + name + "\" " + error);
  // Failures are stored too, as an empty mesh, so a bad name is neither read nor warned about
  // again.
  models_[name] = mesh;
  return mesh;
}

}  // namespace fl
