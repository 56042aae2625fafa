#pragma once
// A designer field that names a stored template (the bike a checkpoint respawns, say). Data
// writes it as the template's name; a name that is not a template fails at load.

#include <string>

#include "platform/core/ClassBuilder.h"

namespace fl {

struct TemplateRef {
  std::string name;
  bool IsSet() const { return !name.empty(); }
  friend bool operator==(const TemplateRef&, const TemplateRef&) = default;
};

template <>
struct FieldCodec<TemplateRef> {
  static void Set(TemplateRef& m, const Json& v, LoadContext& ctx);
  static Json Get(const TemplateRef& m) { return m.IsSet() ? Json(m.name) : Json(nullptr); }
};

}  // namespace fl
