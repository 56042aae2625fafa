#include "flow/StoreTicker.h"

#include <chrono>

#include "platform/core/Runtime.h"
#include "platform/store/KeyValueStore.h"

void StoreTicker::Describe(fl::ClassBuilder<StoreTicker>& c) {
  c.Field("key", &StoreTicker::key)
      .Field("everyFrames", &StoreTicker::everyFrames)
      .Field("spreadKeys", &StoreTicker::spreadKeys);
}

void StoreTicker::Start() { counter = Rt().Store().GetInt(key, 0); }

void StoreTicker::Update() {
  if (++framesSinceSave_ < everyFrames) return;
  framesSinceSave_ = 0;
  fl::KeyValueStore& store = Rt().Store();
  ++counter;
  store.SetInt(key, counter);
  if (spreadKeys > 0) store.SetInt(key + "_" + std::to_string(counter % spreadKeys), counter);
  // Only a save that is on the device may be announced: the watcher treats the line as a promise.
  // The game's store saves in the background, so wait here for the write to be done.
  if (store.Flush(std::chrono::seconds(5)))
    Rt().Log().Info("StoreTicker: saved " + std::to_string(counter));
  else
    Rt().Log().Warning("StoreTicker: save of " + std::to_string(counter) + " failed");
}
