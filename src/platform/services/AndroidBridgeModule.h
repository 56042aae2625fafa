#pragma once
// Holds the runtime's Android bridge. The program installs the bridge that fits the build (the
// desktop stand-in off the device); game code reaches it through rt.Module<AndroidBridgeModule>().

#include <memory>

#include "platform/core/EngineModule.h"
#include "platform/services/AndroidBridge.h"

namespace fl {

class Runtime;

class AndroidBridgeModule : public EngineModule {
 public:
  // Null installs the desktop stand-in.
  explicit AndroidBridgeModule(std::unique_ptr<AndroidBridge> bridge = nullptr);

  AndroidBridge& Bridge() { return *bridge_; }
  // Replaces the bridge; handles of the old one read as none from now on.
  void SetBridge(std::unique_ptr<AndroidBridge> bridge);

  // The screen's density in dots per inch as the engine reports it, the fallback when the
  // Android side cannot be asked. 0 when the display does not tell (as with no display at all).
  float ScreenDpi() const { return screenDpi_; }
  void SetScreenDpi(float dpi) { screenDpi_ = dpi; }

 private:
  std::unique_ptr<AndroidBridge> bridge_;
  float screenDpi_ = 0;
};

// Adds the module (or gives the one already there, with its bridge replaced when one is given).
AndroidBridgeModule& AddAndroidBridgeModule(Runtime& rt, std::unique_ptr<AndroidBridge> bridge = nullptr);

}  // namespace fl
