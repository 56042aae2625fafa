/*
 * Turns JSON values from data files into typed component fields. Each Set checks the value's shape
 * first and reports a mismatch through the LoadContext with the form it expected, so the field is
 * assigned only from a complete value. Object references take a second step: their path is read at
 * once but looked up in a deferred call.
 */
#include "platform/core/ClassBuilder.h"

#include <cstdio>

#include "platform/core/DataFile.h"
#include "platform/core/Transform.h"

namespace fl {

namespace detail {

void FailType(LoadContext& ctx, const char* expected, const Json& got) {
  // Only as much of the value as the message shows is formatted: a bad value may be a whole
  // file's worth of data, or nested deep enough that printing all of it would overflow the stack.
  ctx.Fail(std::string("expected ") + expected + ", got " + DataFile::ShownValue(got));
}

float ReadFloat(const Json& v, LoadContext& ctx) {
  if (!v.is_number()) FailType(ctx, "a number", v);
  return v.get<float>();
}

std::string ObjectPath(const SceneObject* o) { return o ? o->Path() : std::string(); }

// The componentType string is left alone when the value names no component, so a caller that
// passes an empty string can tell that none was given. With a null pointer the name is still
// checked for being a string.
std::string RefPath(const Json& v, LoadContext& ctx, std::string* componentType) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_object() && v.contains("object") && v["object"].is_string()) {
    if (v.contains("component")) {
      if (!v["component"].is_string()) FailType(ctx, "a component type name", v["component"]);
      if (componentType) *componentType = v["component"].get<std::string>();
    }
    return v["object"].get<std::string>();
  }
  FailType(ctx, "an object path or {\"object\": path, \"component\": type}", v);
}

// Callers may use the result without a null check, because Fail does not return.
SceneObject* ResolveOrFail(const std::string& path, LoadContext& ctx) {
  SceneObject* o = ctx.ResolveObject(path);
  if (!o) ctx.Fail("no object \"" + DataFile::Shown(path) + "\" in this template");
  return o;
}

}  // namespace detail

namespace {
// Writes up to maxCount floats, so out needs that much room. Entries beyond the array's length
// keep the caller's initial values: [1, 0, 0] read as a colour leaves alpha at 1.
void ReadFloats(const Json& v, LoadContext& ctx, float* out, std::size_t minCount, std::size_t maxCount,
                const char* what) {
  if (!v.is_array() || v.size() < minCount || v.size() > maxCount) detail::FailType(ctx, what, v);
  for (std::size_t i = 0; i < v.size(); ++i) out[i] = detail::ReadFloat(v[i], ctx);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

void FieldCodec<Vector2>::Set(Vector2& m, const Json& v, LoadContext& ctx) {
  float f[2]{};
  ReadFloats(v, ctx, f, 2, 2, "[x, y]");
  m = {f[0], f[1]};
}

void FieldCodec<Vector3>::Set(Vector3& m, const Json& v, LoadContext& ctx) {
  float f[3]{};
  ReadFloats(v, ctx, f, 3, 3, "[x, y, z]");
  m = {f[0], f[1], f[2]};
}

void FieldCodec<Quaternion>::Set(Quaternion& m, const Json& v, LoadContext& ctx) {
  float f[4]{};
  ReadFloats(v, ctx, f, 3, 4, "Euler angles [x, y, z] or a quaternion [x, y, z, w]");
  // The array's length picks the form. Four numbers typed by hand seldom have exactly unit length,
  // hence the normalising.
  if (v.size() == 3)
    m = Quaternion::Euler(f[0], f[1], f[2]);
  else
    m = Quaternion{f[0], f[1], f[2], f[3]}.Normalized();
}

bool FieldCodec<Color>::ParseHex(std::string_view s, Color& out) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  float c[4]{1, 1, 1, 1};
  // Each pass reads two digits after the '#'. For "#ff8000", i is 0, 2 and 4, giving 255/255,
  // 128/255 and 0, and alpha stays 1.
  for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
    int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
    if (hi < 0 || lo < 0) return false;
    c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

void FieldCodec<Color>::Set(Color& m, const Json& v, LoadContext& ctx) {
  if (v.is_string()) {
    if (ParseHex(v.get_ref<const std::string&>(), m)) return;
    detail::FailType(ctx, "a colour \"#rrggbb\" or [r, g, b, a]", v);
  }
  float f[4]{1, 1, 1, 1};
  ReadFloats(v, ctx, f, 3, 4, "a colour [r, g, b] or [r, g, b, a]");
  m = {f[0], f[1], f[2], f[3]};
}

void FieldCodec<Ref<SceneObject>>::Set(Ref<SceneObject>& m, const Json& v, LoadContext& ctx) {
  if (v.is_null()) {
    m.Reset();
    return;
  }
  if (!v.is_string()) detail::FailType(ctx, "an object path", v);
  std::string path = v.get<std::string>();
  // The path is copied, but the field and the context are captured by reference, so both must stay
  // at the same address until the deferred call runs.
  ctx.Defer([&m, path, &ctx] { m = Ref<SceneObject>(detail::ResolveOrFail(path, ctx)); });
}

}  // namespace fl
