/*
 * Turns JSON into press bindings and back, and fires one by looking its object up by name and
 * sending it the method with its argument. The name is resolved at each Fire, so a target that
 * can't be found then only leaves a debug line.
 */
#include "platform/ui/PressBinding.h"

#include "platform/core/Runtime.h"

namespace fl {

void PressBinding::Fire(Runtime& rt) const {
  SceneObject* o = rt.FindAny(object);
  if (!o) {
    rt.Log().Debug("press: no object \"" + object + "\"");
    return;
  }
  rt.SendMessage(*o, method, argument);
}

namespace {
PressBinding ReadOne(const Json& v, LoadContext& ctx) {
  // contains() runs before each v[...], as indexing a const Json needs the key to exist.
  if (!v.is_object() || !v.contains("object") || !v["object"].is_string() || !v.contains("method") ||
      !v["method"].is_string())
    detail::FailType(ctx, "a press binding {\"object\": name, \"method\": name, \"argument\": value}", v);
  // An unknown key, such as a misspelt "argument", is reported rather than silently dropped.
  for (auto it = v.begin(); it != v.end(); ++it)
    if (it.key() != "object" && it.key() != "method" && it.key() != "argument")
      ctx.Fail("a press binding has object, method and argument, not \"" + it.key() + "\"");
  PressBinding b;
  b.object = v["object"].get<std::string>();
  b.method = v["method"].get<std::string>();
  if (v.contains("argument")) b.argument = v["argument"];
  return b;
}
}  // namespace

void FieldCodec<std::vector<PressBinding>>::Set(std::vector<PressBinding>& m, const Json& v,
                                                LoadContext& ctx) {
  // Clearing first means null loads as an empty list and earlier bindings don't linger.
  m.clear();
  if (v.is_null()) return;
  if (v.is_array()) {
    for (const Json& e : v) m.push_back(ReadOne(e, ctx));
    return;
  }
  m.push_back(ReadOne(v, ctx));
}

Json FieldCodec<std::vector<PressBinding>>::Get(const std::vector<PressBinding>& m) {
  Json out = Json::array();
  for (const auto& b : m) {
    Json e = {{"object", b.object}, {"method", b.method}};
    if (!b.argument.is_null()) e["argument"] = b.argument;
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace fl
