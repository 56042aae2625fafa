#pragma once
// What pressing a widget does: call an operation by name on the behaviours of a named object,
// e.g. {"object": "GUI", "method": "LoadLevel", "argument": 3}. A widget may hold one binding or
// a list of them.

#include <string>
#include <vector>

#include "platform/core/ClassBuilder.h"

namespace fl {

class Runtime;

struct PressBinding {
  std::string object;  // name or path, found among inactive objects too
  std::string method;
  Json argument;  // null: no argument

  // Calls the operation; a missing object or an unknown name does nothing.
  void Fire(Runtime& rt) const;
};

// Written as one {"object", "method", "argument"} or a list of them.
template <>
struct FieldCodec<std::vector<PressBinding>> {
  static void Set(std::vector<PressBinding>& m, const Json& v, LoadContext& ctx);
  static Json Get(const std::vector<PressBinding>& m);
};

}  // namespace fl
