/*
 * Finds a class's fields and by-name operations, giving null when absent, and builds its state
 * dump. extraState runs last, so it can add to or replace the plain statics.
 */
#include "platform/core/ClassInfo.h"

namespace fl {

const FieldInfo* ClassInfo::FindField(const std::string& field) const {
  for (const auto& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

const MethodInfo* ClassInfo::FindMethod(const std::string& method) const {
  auto it = methods.find(method);
  return it == methods.end() ? nullptr : &it->second;
}

Json ClassInfo::State() const {
  Json out = Json::object();
  for (const auto& s : statics) out[s.name] = s.get();
  if (extraState) extraState(out);
  return out;
}

}  // namespace fl
