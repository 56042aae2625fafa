#pragma once
// Each component class lists its designer fields, by-name operations and class-wide fields once,
// in a static Describe(ClassBuilder<T>&). Field values are read from data by a FieldCodec, which
// other modules specialise for their own field types (textures, clips, templates).

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/ClassInfo.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace fl {

template <class M, class Enable = void>
struct FieldCodec;

namespace detail {
[[noreturn]] void FailType(LoadContext& ctx, const char* expected, const Json& got);
float ReadFloat(const Json& v, LoadContext& ctx);
std::string ObjectPath(const SceneObject* o);
// The object path of a reference value, and the component type if one is named.
std::string RefPath(const Json& v, LoadContext& ctx, std::string* componentType);
SceneObject* ResolveOrFail(const std::string& path, LoadContext& ctx);
}  // namespace detail

template <>
struct FieldCodec<bool> {
  static void Set(bool& m, const Json& v, LoadContext& ctx) {
    if (!v.is_boolean()) detail::FailType(ctx, "a boolean", v);
    m = v.get<bool>();
  }
  static Json Get(const bool& m) { return m; }
};

template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_integral_v<M> && !std::is_same_v<M, bool>>> {
  static void Set(M& m, const Json& v, LoadContext& ctx) {
    if (!v.is_number_integer()) detail::FailType(ctx, "an integer", v);
    m = static_cast<M>(v.get<long long>());
  }
  static Json Get(const M& m) { return m; }
};

template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_enum_v<M>>> {
  static void Set(M& m, const Json& v, LoadContext& ctx) {
    if (!v.is_number_integer()) detail::FailType(ctx, "an integer", v);
    m = static_cast<M>(v.get<int>());
  }
  static Json Get(const M& m) { return static_cast<int>(m); }
};

template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_floating_point_v<M>>> {
  static void Set(M& m, const Json& v, LoadContext& ctx) { m = static_cast<M>(detail::ReadFloat(v, ctx)); }
  static Json Get(const M& m) { return m; }
};

template <>
struct FieldCodec<std::string> {
  static void Set(std::string& m, const Json& v, LoadContext& ctx) {
    if (!v.is_string()) detail::FailType(ctx, "a string", v);
    m = v.get<std::string>();
  }
  static Json Get(const std::string& m) { return m; }
};

template <>
struct FieldCodec<Vector2> {
  static void Set(Vector2& m, const Json& v, LoadContext& ctx);
  static Json Get(const Vector2& m) { return Json::array({m.x, m.y}); }
};
template <>
struct FieldCodec<Vector3> {
  static void Set(Vector3& m, const Json& v, LoadContext& ctx);
  static Json Get(const Vector3& m) { return Json::array({m.x, m.y, m.z}); }
};
// A rotation is written as Euler angles in degrees [x, y, z] or as a quaternion [x, y, z, w].
template <>
struct FieldCodec<Quaternion> {
  static void Set(Quaternion& m, const Json& v, LoadContext& ctx);
  static Json Get(const Quaternion& m) {
    Vector3 e = m.EulerAngles();
    return Json::array({e.x, e.y, e.z});
  }
};
// A colour is [r, g, b] or [r, g, b, a] with components from 0 to 1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
  // "#rrggbb" or "#rrggbbaa" into out; false (out untouched) for anything else.
  static bool ParseHex(std::string_view s, Color& out);
  static void Set(Color& m, const Json& v, LoadContext& ctx);
  static Json Get(const Color& m) { return Json::array({m.r, m.g, m.b, m.a}); }
};

template <class E>
struct FieldCodec<std::vector<E>> {
  static void Set(std::vector<E>& m, const Json& v, LoadContext& ctx) {
    if (!v.is_array()) detail::FailType(ctx, "an array", v);
    m.clear();
    m.resize(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) FieldCodec<E>::Set(m[i], v[i], ctx);
  }
  static Json Get(const std::vector<E>& m) {
    Json out = Json::array();
    for (const auto& e : m) out.push_back(FieldCodec<E>::Get(e));
    return out;
  }
};

// A reference to an object of the tree: its path inside the template ("Chassis/Fork").
template <>
struct FieldCodec<Ref<SceneObject>> {
  static void Set(Ref<SceneObject>& m, const Json& v, LoadContext& ctx);
  static Json Get(const Ref<SceneObject>& m) { return m ? Json(detail::ObjectPath(m.Get())) : Json(nullptr); }
};

// A reference to a component: the path of its object, or {"object": path, "component": type}.
// The component is the first one of the field's type (or of the named type) on that object.
// References are finished once the whole tree exists, so they may point forward.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static void Set(Ref<T>& m, const Json& v, LoadContext& ctx) {
    if (v.is_null()) {
      m.Reset();
      return;
    }
    std::string componentType;
    std::string path = detail::RefPath(v, ctx, &componentType);
    ctx.Defer([&m, path, componentType, &ctx] {
      SceneObject* o = detail::ResolveOrFail(path, ctx);
      T* c = o->FindComponent<T>(componentType);
      if (!c) {
        ctx.Fail("object \"" + path + "\" has no " +
                 (componentType.empty() ? std::string(T::kTypeName) : componentType));
      }
      m = Ref<T>(c);
    });
  }
  static Json Get(const Ref<T>& m) { return m ? Json(detail::ObjectPath(&m->Object())) : Json(nullptr); }
};

template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  // Takes over the fields, operations and class-wide fields of a base class.
  template <class B>
  ClassBuilder& Base() {
    const ClassInfo& b = ClassOf<B>();
    for (const auto& f : b.fields) info_.fields.push_back(f);
    for (const auto& [name, m] : b.methods) info_.methods.emplace(name, m);
    return *this;
  }

  template <class M, class C>
  ClassBuilder& Field(const char* name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    info_.fields.push_back(FieldInfo{
        name,
        [member](Component& c, const Json& v, LoadContext& ctx) {
          FieldCodec<M>::Set(static_cast<T&>(c).*member, v, ctx);
        },
        [member](const Component& c) { return FieldCodec<M>::Get(static_cast<const T&>(c).*member); }});
    return *this;
  }

  template <class C>
  ClassBuilder& Method(const char* name, void (C::*fn)()) {
    static_assert(std::is_base_of_v<C, T>);
    info_.methods[name] =
        MethodInfo{name, false, [fn](Component& c, const Json&) { (static_cast<T&>(c).*fn)(); }};
    return *this;
  }

  // An operation with one argument (a flag, a number, a text). A call without an argument
  // passes the type's default.
  template <class C, class A>
  ClassBuilder& Method(const char* name, void (C::*fn)(A)) {
    static_assert(std::is_base_of_v<C, T>);
    using Arg = std::remove_cvref_t<A>;
    info_.methods[name] = MethodInfo{name, true, [fn](Component& c, const Json& v) {
                                       Arg a{};
                                       if (!v.is_null()) {
                                         try {
                                           a = v.get<Arg>();
                                         } catch (const Json::exception&) {
                                           return;  // an argument of the wrong kind: nothing happens
                                         }
                                       }
                                       (static_cast<T&>(c).*fn)(a);
                                     }};
    return *this;
  }

  template <class S>
  ClassBuilder& Static(const char* name, S* field) {
    info_.statics.push_back(StaticInfo{name, [field] { return FieldCodec<S>::Get(*field); }});
    return *this;
  }

  ClassBuilder& State(std::function<void(Json&)> fn) {
    info_.extraState = std::move(fn);
    return *this;
  }

 private:
  ClassInfo& info_;
};

}  // namespace fl
