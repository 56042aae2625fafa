#pragma once
// What the engine knows of each component class: how to make one, the fields a designer sets
// from data (and the state dump reads back), the operations callable by name (delayed calls,
// messages, widget presses, the input timeline) and the class-wide fields shown in the dump.

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

namespace fl {

class Component;
class LoadContext;
using Json = nlohmann::json;

struct FieldInfo {
  std::string name;
  std::function<void(Component&, const Json&, LoadContext&)> set;
  std::function<Json(const Component&)> get;
};

struct MethodInfo {
  std::string name;
  bool takesArgument = false;
  std::function<void(Component&, const Json&)> call;
};

struct StaticInfo {
  std::string name;
  std::function<Json()> get;
};

class ClassInfo {
 public:
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::unordered_map<std::string, MethodInfo> methods;
  std::vector<StaticInfo> statics;
  // Extra class-wide state for the dump that is not a plain static field.
  std::function<void(Json&)> extraState;

  const FieldInfo* FindField(const std::string& field) const;
  const MethodInfo* FindMethod(const std::string& method) const;
  bool HasState() const { return !statics.empty() || extraState != nullptr; }
  Json State() const;
};

template <class T>
class ClassBuilder;

// The one ClassInfo of a component class, built on first use from T::Describe.
template <class T>
const ClassInfo& ClassOf() {
  static const ClassInfo info = [] {
    ClassInfo i;
    i.name = T::kTypeName;
    if constexpr (!std::is_abstract_v<T>) {
      i.create = [] { return std::unique_ptr<Component>(new T()); };
    }
    ClassBuilder<T> builder(i);
    T::Describe(builder);
    return i;
  }();
  return info;
}

}  // namespace fl

// Declares a component class to the engine: its type name as written in data and its ClassInfo.
#define FL_COMPONENT(Type)                                                        \
 public:                                                                          \
  static constexpr const char* kTypeName = #Type;                                 \
  const ::fl::ClassInfo& Class() const override { return ::fl::ClassOf<Type>(); } \
                                                                                  \
 private:
