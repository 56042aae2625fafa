/*
 * Turns build.json into scene entries, layer names and pairs of layers that do not collide, then
 * answers lookups by name or index. Load throws LoadError at the first fault it finds, so a caller
 * gets a complete list or none. Layers are read before the pairs, because the pairs name layers
 * but are stored as numbers.
 */
#include "platform/core/BuildList.h"

#include "platform/core/ClassInfo.h"
#include "platform/core/DataFile.h"
#include "platform/core/LoadContext.h"

namespace fl {

BuildList BuildList::Load(const std::filesystem::path& gameDataDir) {
  std::filesystem::path file = gameDataDir / "build.json";
  std::string text, error;
  if (!DataFile::Read(file, DataFile::kMaxJsonBytes, text, error))
    throw LoadError(file.string() + ": " + error);
  Json j;
  const bool parsed = DataFile::ParseJson(text, j, error);
  // Only the nesting reason is passed on here. Malformed text shares the next message with valid
  // JSON whose root is not an object, such as [1, 2].
  if (!parsed && error != DataFile::kNotJson) throw LoadError(file.string() + ": " + error);
  if (!parsed || !j.is_object()) throw LoadError(file.string() + ": not a JSON object");
  BuildList list;
  auto fail = [&](const std::string& where, const std::string& what) {
    throw LoadError(file.string() + ": " + where + ": " + what);
  };
  if (!j.contains("scenes") || !j["scenes"].is_array()) fail("scenes", "expected an array of scenes");
  // The order in the file becomes the scene index that At and IndexOf use.
  for (std::size_t i = 0; i < j["scenes"].size(); ++i) {
    const Json& s = j["scenes"][i];
    std::string where = "scenes[" + std::to_string(i) + "]";
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("file") ||
        !s["file"].is_string())
      fail(where, "expected {\"name\": ..., \"file\": ...}");
    std::string f = s["file"].get<std::string>();
    // Two dots are refused anywhere in the text, even in a name such as "a..b.json".
    if (f.find("..") != std::string::npos || (!f.empty() && f[0] == '/'))
      fail(where + ".file", "a scene file lies inside the data folder");
    list.scenes_.push_back({s["name"].get<std::string>(), f});
  }
  if (j.contains("layers")) {
    const Json& l = j["layers"];
    if (!l.is_object()) fail("layers", "expected an object of layer numbers by name");
    for (auto it = l.begin(); it != l.end(); ++it) {
      if (!it.value().is_number_integer() || it.value().get<int>() < 0 || it.value().get<int>() > 31)
        fail("layers." + DataFile::Shown(it.key()), "a layer number is 0 to 31");
      // Replaces the built-in name at that number, while numbers not mentioned keep theirs:
      // {"Ground": 4} takes the place of "Water".
      list.layers_[static_cast<std::size_t>(it.value().get<int>())] = it.key();
    }
  }
  if (j.contains("ignoreLayerCollisions")) {
    const Json& pairs = j["ignoreLayerCollisions"];
    if (!pairs.is_array()) fail("ignoreLayerCollisions", "expected an array of [layer, layer] pairs");
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      std::string where = "ignoreLayerCollisions[" + std::to_string(i) + "]";
      const Json& p = pairs[i];
      if (!p.is_array() || p.size() != 2 || !p[0].is_string() || !p[1].is_string())
        fail(where, "expected a pair of layer names");
      int a = list.LayerIndex(p[0].get<std::string>()), b = list.LayerIndex(p[1].get<std::string>());
      if (a < 0 || b < 0) fail(where, "unknown layer");
      list.ignoredPairs_.push_back({a, b});
    }
  }
  return list;
}

int BuildList::IndexOf(const std::string& name) const {
  // With duplicate names the first entry wins.
  for (std::size_t i = 0; i < scenes_.size(); ++i)
    if (scenes_[i].name == name) return static_cast<int>(i);
  return -1;
}

const SceneEntry* BuildList::At(int index) const {
  if (index < 0 || index >= static_cast<int>(scenes_.size())) return nullptr;
  return &scenes_[static_cast<std::size_t>(index)];
}

int BuildList::LayerIndex(const std::string& name) const {
  // Unused layers have empty names, so without this check an empty name would match the first
  // unused slot.
  if (name.empty()) return -1;
  for (std::size_t i = 0; i < layers_.size(); ++i)
    if (layers_[i] == name) return static_cast<int>(i);
  return -1;
}

}  // namespace fl
