/*
 * Turns a model file into a Mesh in three stages, each usable alone: Load reads the text,
 * ParseText makes JSON of it, and Parse checks the document and builds the triangles. The first
 * failure stops the chain, returning false with the reason in error.
 */
#include "platform/render/ModelFile.h"

#include <cmath>
#include <utility>

#include "platform/core/ClassBuilder.h"
#include "platform/core/DataFile.h"

namespace fl {

namespace {
bool ReadColor(const Json& v, Color& out) {
  return v.is_string() && FieldCodec<Color>::ParseHex(v.get_ref<const std::string&>(), out);
}

// The caller provides room for count floats and must ignore them on false, since some may already
// be written. The finite check follows the conversion because a number like 1e39 fits a double but
// overflows a float.
bool ReadNumbers(const Json& v, std::size_t count, float* out) {
  if (!v.is_array() || v.size() != count) return false;
  for (std::size_t i = 0; i < count; ++i) {
    if (!v[i].is_number()) return false;
    out[i] = v[i].get<float>();
    if (!std::isfinite(out[i])) return false;
  }
  return true;
}
}  // namespace

bool ModelFile::Parse(const Json& doc, Mesh& result, std::string& error) {
  // Built aside, so a refused file leaves an empty mesh, never half of one.
  result = Mesh{};
  Mesh out;
  if (!doc.is_object()) {
    error = "a model is a JSON object";
    return false;
  }
  std::vector<Color> colors;
  if (auto it = doc.find("colors"); it != doc.end()) {
    if (!it->is_array()) {
      error = "\"colors\" is not a list";
      return false;
    }
    for (const Json& c : *it) {
      Color col;
      if (!ReadColor(c, col)) {
        error = "a colour is not \"#rrggbb\" or \"#rrggbbaa\": " + DataFile::ShownValue(c);
        return false;
      }
      colors.push_back(col);
    }
  }
  auto tris = doc.find("triangles");
  if (tris == doc.end() || !tris->is_array()) {
    error = "no \"triangles\" list";
    return false;
  }
  const Json* uv = nullptr;
  if (auto it = doc.find("uv"); it != doc.end()) {
    if (!it->is_array() || it->size() != tris->size()) {
      error = "\"uv\" is not a list as long as \"triangles\"";
      return false;
    }
    // Points into doc; null means the model has no texture corners. The equal lengths checked
    // above let the loop use one index for both lists.
    uv = &*it;
  }
  out.triangles.reserve(tris->size());
  for (std::size_t i = 0; i < tris->size(); ++i) {
    const Json& t = (*tris)[i];
    float f[10];
    if (!ReadNumbers(t, 10, f)) {
      error = "triangle " + std::to_string(i) + " is not ten numbers";
      return false;
    }
    const double index = f[9];
    // With three colours only 0, 1 and 2 pass: -1 and 3 are out of range, and 1.5 differs from its
    // floor. Without colours every index is refused, so a non-empty triangle list needs a colour
    // list.
    if (index < 0 || index >= static_cast<double>(colors.size()) || index != std::floor(index)) {
      error = "triangle " + std::to_string(i) + " names no colour";
      return false;
    }
    MeshTriangle m;
    m.a = {f[0], f[1], f[2]};
    m.b = {f[3], f[4], f[5]};
    m.c = {f[6], f[7], f[8]};
    m.color = colors[static_cast<std::size_t>(index)];
    if (uv) {
      float u[6];
      if (!ReadNumbers((*uv)[i], 6, u)) {
        error = "the texture corners of triangle " + std::to_string(i) + " are not six numbers";
        return false;
      }
      m.ta = {u[0], u[1]};
      m.tb = {u[2], u[3]};
      m.tc = {u[4], u[5]};
    }
    out.triangles.push_back(m);
  }
  out.textured = uv != nullptr;
  out.convex = false;
  if (auto it = doc.find("convex"); it != doc.end()) {
    if (!it->is_boolean()) {
      error = "\"convex\" is not true or false";
      return false;
    }
    out.convex = it->get<bool>();
  }
  // Runs once all triangles and both flags are in place; only then does the caller's mesh receive
  // the result.
  MeshBuilder::Finish(out);
  result = std::move(out);
  return true;
}

bool ModelFile::ParseText(std::string_view text, Mesh& out, std::string& error) {
  Json doc;
  if (!DataFile::ParseJson(text, doc, error)) return false;
  return Parse(doc, out, error);
}

// The size limit goes to the read itself, so it applies before any JSON is parsed.
bool ModelFile::Load(const std::filesystem::path& path, Mesh& out, std::string& error) {
  std::string text;
  if (!DataFile::Read(path, kMaxBytes, text, error)) return false;
  return ParseText(text, out, error);
}

}  // namespace fl
