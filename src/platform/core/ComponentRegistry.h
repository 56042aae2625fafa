#pragma once
// The component classes the data files may name, by type name.

#include <map>
#include <memory>
#include <string>

#include "platform/core/ClassInfo.h"

namespace fl {

class ComponentRegistry {
 public:
  ComponentRegistry();

  template <class T>
  void Register() {
    classes_[T::kTypeName] = &ClassOf<T>();
  }
  const ClassInfo* Find(const std::string& typeName) const {
    auto it = classes_.find(typeName);
    return it == classes_.end() ? nullptr : it->second;
  }
  const std::map<std::string, const ClassInfo*>& All() const { return classes_; }

 private:
  std::map<std::string, const ClassInfo*> classes_;
};

}  // namespace fl
