/*
 * Turns JSON values into the physics value types, and the enumerations back into JSON. The Set
 * methods choose by the JSON type of the value and report what they cannot accept through the load
 * context; they rely on that report not returning, since nothing after it guards the assignment.
 */
#include "platform/physics/PhysicsTypes.h"

#include <array>
#include <utility>

namespace fl {

namespace {

// Entries stand in the order of the enumerators, because Get uses the enum value as the index:
// Impulse is 2 and finds the third entry.
constexpr std::array<std::pair<const char*, ForceMode>, 4> kForceModes{{
    {"Force", ForceMode::Force},
    {"Acceleration", ForceMode::Acceleration},
    {"Impulse", ForceMode::Impulse},
    {"VelocityChange", ForceMode::VelocityChange},
}};

// Entries 1 to 6 must stay the single-axis flags, since Get walks exactly those; the combined
// names after them serve reading only.
constexpr std::array<std::pair<const char*, RigidbodyConstraints>, 10> kConstraintNames{{
    {"None", RigidbodyConstraints::None},
    {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
    {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
    {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
    {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
    {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
    {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
    {"FreezePosition", RigidbodyConstraints::FreezePosition},
    {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
    {"FreezeAll", RigidbodyConstraints::FreezeAll},
}};

RigidbodyConstraints ConstraintByName(const Json& v, LoadContext& ctx) {
  if (!v.is_string()) detail::FailType(ctx, "a constraint name", v);
  const std::string& s = v.get_ref<const std::string&>();
  for (const auto& [name, value] : kConstraintNames)
    if (s == name) return value;
  ctx.Fail("unknown constraint \"" + s + "\"");
}

// A missing key leaves `out` as it was, so a file may give just some of the members.
void ReadMember(const Json& v, const char* key, float& out, LoadContext& ctx) {
  if (auto it = v.find(key); it != v.end()) out = detail::ReadFloat(*it, ctx);
}

}  // namespace

void FieldCodec<ForceMode>::Set(ForceMode& m, const Json& v, LoadContext& ctx) {
  if (v.is_number_integer()) {
    int i = v.get<int>();
    if (i < 0 || i > 3) ctx.Fail("a force mode is 0 to 3");
    m = static_cast<ForceMode>(i);
    return;
  }
  if (v.is_string()) {
    // An unknown name ends the loop without a return and reaches the same FailType as a wrong JSON
    // type.
    for (const auto& [name, value] : kForceModes)
      if (v.get_ref<const std::string&>() == name) {
        m = value;
        return;
      }
  }
  detail::FailType(ctx, "\"Force\", \"Acceleration\", \"Impulse\" or \"VelocityChange\"", v);
}

Json FieldCodec<ForceMode>::Get(const ForceMode& m) { return kForceModes[static_cast<std::size_t>(m)].first; }

void FieldCodec<CollisionDetection>::Set(CollisionDetection& m, const Json& v, LoadContext& ctx) {
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    if (s == "discrete" || s == "Discrete") {
      m = CollisionDetection::Discrete;
      return;
    }
    if (s == "continuous" || s == "Continuous") {
      m = CollisionDetection::Continuous;
      return;
    }
  }
  if (v.is_number_integer() && (v.get<int>() == 0 || v.get<int>() == 1)) {
    m = static_cast<CollisionDetection>(v.get<int>());
    return;
  }
  detail::FailType(ctx, "\"discrete\" or \"continuous\"", v);
}

Json FieldCodec<CollisionDetection>::Get(const CollisionDetection& m) {
  return m == CollisionDetection::Continuous ? "continuous" : "discrete";
}

void FieldCodec<RigidbodyConstraints>::Set(RigidbodyConstraints& m, const Json& v, LoadContext& ctx) {
  if (v.is_number_integer()) {
    long long bits = v.get<long long>();
    // FreezeAll is 126 (bits 1 to 6), so 12 passes as position y and z (4 + 8), while 1 is refused
    // because bit 0 belongs to no axis. 0 passes too and freezes nothing.
    if (bits < 0 || (bits & ~static_cast<long long>(RigidbodyConstraints::FreezeAll)) != 0)
      ctx.Fail("constraint bits are 2 to 64 (freeze position x, y, z, rotation x, y, z)");
    m = static_cast<RigidbodyConstraints>(bits);
    return;
  }
  if (v.is_array()) {
    // Gathered aside so that m changes only once every name has been read; an empty list gives
    // None.
    RigidbodyConstraints all = RigidbodyConstraints::None;
    for (const Json& e : v) all = all | ConstraintByName(e, ctx);
    m = all;
    return;
  }
  m = ConstraintByName(v, ctx);
}

Json FieldCodec<RigidbodyConstraints>::Get(const RigidbodyConstraints& m) {
  Json out = Json::array();
  // Writes single axes even where a combined name was read: FreezeRotation (16 + 32 + 64) comes
  // out as three names, and None as an empty list, which Set reads back as None.
  for (std::size_t i = 1; i <= 6; ++i)
    if (HasAny(m, kConstraintNames[i].second)) out.push_back(kConstraintNames[i].first);
  return out;
}

void FieldCodec<JointLimits>::Set(JointLimits& m, const Json& v, LoadContext& ctx) {
  if (!v.is_object()) detail::FailType(ctx, "{\"min\": degrees, \"max\": degrees}", v);
  ReadMember(v, "min", m.min, ctx);
  ReadMember(v, "max", m.max, ctx);
  // Compared after both reads, so a lone key is checked against the value m already held: {"min":
  // 10} over the default maximum of 0 fails. Equal limits pass.
  if (m.min > m.max) ctx.Fail("the lower limit lies above the upper one");
}

void FieldCodec<JointSpring>::Set(JointSpring& m, const Json& v, LoadContext& ctx) {
  if (!v.is_object())
    detail::FailType(ctx, "{\"spring\": ..., \"damper\": ..., \"targetPosition\": degrees}", v);
  ReadMember(v, "spring", m.spring, ctx);
  ReadMember(v, "damper", m.damper, ctx);
  ReadMember(v, "targetPosition", m.targetPosition, ctx);
  if (m.spring < 0 || m.damper < 0) ctx.Fail("spring and damper are 0 or more");
}

}  // namespace fl
