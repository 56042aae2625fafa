/*
 * Installs or replaces the runtime's bridge, falling back to the desktop one so that Bridge() has
 * an object to return.
 */
#include "platform/services/AndroidBridgeModule.h"

#include "platform/core/Runtime.h"
#include "platform/services/DesktopAndroidBridge.h"

namespace fl {

AndroidBridgeModule::AndroidBridgeModule(std::unique_ptr<AndroidBridge> bridge) {
  SetBridge(std::move(bridge));
}

void AndroidBridgeModule::SetBridge(std::unique_ptr<AndroidBridge> bridge) {
  // Assigning destroys the previous bridge, so references taken from Bridge() earlier must not be
  // used afterwards.
  bridge_ = bridge ? std::move(bridge) : std::make_unique<DesktopAndroidBridge>();
}

AndroidBridgeModule& AddAndroidBridgeModule(Runtime& rt, std::unique_ptr<AndroidBridge> bridge) {
  if (AndroidBridgeModule* existing = rt.Module<AndroidBridgeModule>()) {
    // Null leaves the installed bridge alone here, whereas passing it to SetBridge would swap in
    // the desktop one.
    if (bridge) existing->SetBridge(std::move(bridge));
    return *existing;
  }
  return *rt.AddModule(std::make_unique<AndroidBridgeModule>(std::move(bridge)));
}

}  // namespace fl
