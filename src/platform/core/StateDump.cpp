/*
 * Takes a JSON snapshot of a run by reading the runtime section by section, leaving the run's own
 * data as it is. Most sections are copied straight across; the state section joins two sources,
 * the registered classes and the named state providers.
 */
#include "platform/core/StateDump.h"

#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Runtime.h"
#include "platform/store/KeyValueStore.h"

namespace fl {

Json MakeStateDump(Runtime& rt) {
  Json dump = Json::object();
  dump["scene"] = {{"index", rt.ActiveSceneIndex()}, {"name", rt.ActiveSceneName()}};
  dump["time"] = std::round(rt.Time() * 1e6) / 1e6;  // microseconds are enough to read
  dump["frames"] = rt.FrameCount();

  Json store = Json::object();
  for (const auto& [k, v] : rt.Store().All()) store[k] = v;
  dump["store"] = store;

  Json objects = Json::array();
  for (const auto& o : rt.AllObjects()) {
    // An object on its way out is still in the runtime's list, so it is skipped here to keep the
    // dump to live ones.
    if (o->IsBeingDestroyed()) continue;
    Vector3 p = o->GetTransform().Position();
    objects.push_back({{"path", o->Path()},
                       {"active", o->ActiveInHierarchy()},
                       {"tag", o->Tag()},
                       {"position", {p.x, p.y, p.z}}});
  }
  dump["objects"] = objects;

  Json state = Json::object();
  for (const auto& [name, info] : rt.Registry().All())
    if (info->HasState()) state[name] = info->State();
  // Providers run after the classes so that they can add to a class's entry of the same name. When
  // both are objects the keys merge and the provider wins: {"a":1,"b":2} with {"b":3} gives
  // {"a":1,"b":3}. Otherwise the provider's value replaces the entry whole.
  for (const auto& [name, provider] : rt.StateProviders()) {
    Json extra = provider();
    if (state.contains(name) && state[name].is_object() && extra.is_object())
      state[name].update(extra);
    else
      state[name] = extra;
  }
  dump["state"] = state;

  Json log = Json::array();
  for (const auto& line : rt.Log().Lines()) log.push_back(line.text);
  dump["log"] = log;
  return dump;
}

}  // namespace fl
