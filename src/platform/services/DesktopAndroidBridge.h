#pragma once
// The Android bridge of a build without the Android side (desktop, headless runs): the calling
// thread can never be attached, so every user of the bridge takes its "not ready" path: no
// installed packages, the engine's own screen density, no toasts.

#include "platform/services/AndroidBridge.h"

namespace fl {

class DesktopAndroidBridge : public AndroidBridge {
 public:
  // The Android runtime's generic error code.
  static constexpr int kNotAttached = -1;

  int AttachCurrentThread() override { return kNotAttached; }
  AndroidHandle CurrentActivity() override { return {}; }
  AndroidHandle FindClass(const std::string&) override { return {}; }
  std::optional<std::string> CallStaticString(const AndroidHandle&, const std::string&,
                                              const AndroidArgs&) override {
    return std::nullopt;
  }
  std::optional<int> CallStaticInt(const AndroidHandle&, const std::string&, const AndroidArgs&) override {
    return std::nullopt;
  }
  bool CallStaticVoid(const AndroidHandle&, const std::string&, const AndroidArgs&) override { return false; }
};

}  // namespace fl
