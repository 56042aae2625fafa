#pragma once
// Runtime::FindObjectsOfType<T> for a lookup made every frame: the list is gathered again only
// when the runtime's objects have changed since (Runtime::ObjectsVersion), so a frame does not
// walk every component of every object to find the same few. The list holds what
// FindObjectsOfType would give, in the same order; use it before anything is made or destroyed.

#include <cstdint>
#include <vector>

#include "platform/core/Runtime.h"

namespace fl {

template <class T>
class TypeListCache {
 public:
  const std::vector<T*>& Get(const Runtime& rt) {
    if (!filled_ || version_ != rt.ObjectsVersion()) {
      list_ = rt.FindObjectsOfType<T>();
      version_ = rt.ObjectsVersion();
      filled_ = true;
    }
    return list_;
  }

 private:
  std::vector<T*> list_;
  std::uint64_t version_ = 0;
  bool filled_ = false;
};

}  // namespace fl
