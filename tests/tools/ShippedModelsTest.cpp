// Every model the shipped scenes and templates draw with is in data/ and reads as a model, and
// every texture a mesh is laid with is there: a missing file would leave a hole in the world
// that only a player would notice.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "platform/core/DataFile.h"
#include "platform/render/ModelFile.h"

namespace {

const std::filesystem::path kData = FLIPLINE_SOURCE_DATA_DIR;

// The "model" and mesh "texture" names of every MeshRenderer in a data tree.
void Collect(const fl::Json& node, std::set<std::string>& models, std::set<std::string>& textures) {
  if (node.is_object()) {
    auto type = node.find("type");
    if (type != node.end() && type->is_string() && *type == "MeshRenderer") {
      if (auto m = node.find("model"); m != node.end() && m->is_string() && !m->get<std::string>().empty())
        models.insert(m->get<std::string>());
      if (auto t = node.find("texture"); t != node.end() && t->is_string() && !t->get<std::string>().empty())
        textures.insert(t->get<std::string>());
    }
    for (const auto& [key, value] : node.items()) Collect(value, models, textures);
  } else if (node.is_array()) {
    for (const fl::Json& v : node) Collect(v, models, textures);
  }
}

TEST(ShippedModelsTest, EveryNamedModelAndMeshTextureIsThereAndReads) {
  std::set<std::string> models, textures;
  for (const char* folder : {"scenes", "templates"}) {
    for (const auto& entry : std::filesystem::directory_iterator(kData / folder)) {
      if (entry.path().extension() != ".json") continue;
      std::string text, error;
      ASSERT_TRUE(fl::DataFile::Read(entry.path(), fl::DataFile::kMaxJsonBytes, text, error)) << error;
      fl::Json doc;
      ASSERT_TRUE(fl::DataFile::ParseJson(text, doc, error)) << entry.path() << ": " << error;
      Collect(doc, models, textures);
    }
  }
  for (const std::string& name : models) {
    fl::Mesh mesh;
    std::string error;
    EXPECT_TRUE(fl::ModelFile::Load(kData / name, mesh, error)) << name << ": " << error;
    EXPECT_FALSE(mesh.triangles.empty()) << name;
  }
  for (const std::string& name : textures)
    EXPECT_TRUE(std::filesystem::is_regular_file(kData / name)) << name;
}

}  // namespace
