/*
 * Reads a template reference from JSON: null clears it, and a string is looked up in the runtime's
 * template library before it is stored.
 */
#include "platform/core/TemplateRef.h"

#include "platform/core/DataFile.h"
#include "platform/core/Runtime.h"
#include "platform/core/TemplateLibrary.h"

namespace fl {

void FieldCodec<TemplateRef>::Set(TemplateRef& m, const Json& v, LoadContext& ctx) {
  if (v.is_null()) {
    m.name.clear();
    return;
  }
  if (!v.is_string()) detail::FailType(ctx, "a template name", v);
  std::string name = v.get<std::string>();
  if (!ctx.Rt().Templates().Exists(name)) ctx.Fail("there is no template \"" + DataFile::Shown(name) + "\"");
  m.name = name;
}

}  // namespace fl
