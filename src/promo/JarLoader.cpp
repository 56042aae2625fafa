/*
 * Calls static methods of a Java helper class through the Android bridge to list packages, read
 * the display density and show or cancel toasts. The public calls start with GetInstance, which
 * creates the loader object if needed and fetches the activity and class handles, then test the
 * handles before use. When they are not ready the calls log it and return an empty text, a
 * fallback value or nothing. The flags and handles are static, so all callers share them until
 * ResetClassState.
 */
#include "promo/JarLoader.h"

#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/services/AndroidBridgeModule.h"

bool JarLoader::LoggingEnabled = false;
bool JarLoader::ScriptReady = false;
fl::AndroidHandle JarLoader::ActivityContext{};
fl::AndroidHandle JarLoader::PackageListerClass{};

void JarLoader::Describe(fl::ClassBuilder<JarLoader>& c) {
  c.Static("LoggingEnabled", &JarLoader::LoggingEnabled).Static("ScriptReady", &JarLoader::ScriptReady);
  c.State([](fl::Json& j) {
    // Only whether each handle is set is reported, not its value.
    j["ActivityContext"] = !ActivityContext.IsNone();
    j["PackageListerClass"] = !PackageListerClass.IsNone();
  });
}

void JarLoader::Awake() {
  if (ScriptReady) {
    // The whole object goes, not just this component; the first loader keeps the flag.
    Rt().Destroy(&Object());
    DebugLog(Rt(), "Destroyed duplicate JarLoader!");
    return;
  }
  ScriptReady = true;
}

fl::AndroidBridge* JarLoader::BridgeOf(fl::Runtime& rt) {
  auto* module = rt.Module<fl::AndroidBridgeModule>();
  return module ? &module->Bridge() : nullptr;
}

bool JarLoader::HandlesReady(fl::Runtime& rt) {
  fl::AndroidBridge* bridge = BridgeOf(rt);
  // A handle counts only while the current bridge owns it; if either fails, GetInstance fetches
  // both again.
  return bridge && bridge->Owns(ActivityContext) && bridge->Owns(PackageListerClass);
}

bool JarLoader::ClassReady(fl::Runtime& rt) {
  fl::AndroidBridge* bridge = BridgeOf(rt);
  return bridge && bridge->Owns(PackageListerClass);
}

void JarLoader::GetInstance(fl::Runtime& rt) {
  DebugLog(rt, "Running GetInstance..");
  if (!ScriptReady) {
    rt.CreateObject(kObjectName)->AddComponent<JarLoader>();
    ScriptReady = true;
    DebugLog(rt, "JarLoader was created");
  }
  if (HandlesReady(rt)) return;
  fl::AndroidBridge* bridge = BridgeOf(rt);
  // On this path the handles keep their old values, so callers must test them after GetInstance.
  if (!bridge || bridge->AttachCurrentThread() < 0) {
    DebugLog(rt, "Attaching the current thread to the Android runtime failed!");
    return;
  }
  ActivityContext = bridge->CurrentActivity();
  PackageListerClass = bridge->FindClass(kPackageListerClass);
}

// An empty result can mean handles that are not ready, a call that gave no value, or an empty
// answer; callers cannot tell these apart.
std::string JarLoader::GetPackageList(fl::Runtime& rt, const std::string& searchString) {
  GetInstance(rt);
  DebugLog(rt, "Getting package list..");
  std::string result;
  if (HandlesReady(rt)) {
    DebugLog(rt, "About to get package list, here we go!");
    result = BridgeOf(rt)
                 ->CallStaticString(PackageListerClass, "GetPackageList", {ActivityContext, searchString})
                 .value_or(std::string());
  } else {
    DebugLog(rt, "PackageLister class or activity was not ready when getting the package list!");
  }
  DebugLog(rt, "Getting package list..");
  DebugLog(rt, result.empty() ? std::string("Output was null or empty!") : "Output: " + result);
  return result;
}

int JarLoader::RoundHalfEven(double value) {
  const double below = std::floor(value);
  const double rest = value - below;
  double rounded = below;
  // An exact half goes up only from an odd floor: 2.5 gives 2 and 3.5 gives 4. Comparing with != 0
  // also covers negative odd floors, where fmod gives -1: -2.5 has floor -3 and becomes -2.
  if (rest > 0.5 || (rest == 0.5 && std::fmod(below, 2.0) != 0.0)) rounded = below + 1;
  return static_cast<int>(rounded);
}

int JarLoader::GetDensity(fl::Runtime& rt) {
  GetInstance(rt);
  DebugLog(rt, "Getting display density..");
  if (HandlesReady(rt)) {
    if (auto dpi = BridgeOf(rt)->CallStaticInt(PackageListerClass, "GetDensity", {ActivityContext}))
      return *dpi;
  }
  DebugLog(rt, "Failed to get display density!");
  auto* module = rt.Module<fl::AndroidBridgeModule>();
  // Reached when the handles are not ready or the call gave no value; without a module the density
  // is 0.
  return RoundHalfEven(module ? module->ScreenDpi() : 0.0);
}

void JarLoader::DisplayToastMessage(fl::Runtime& rt, const std::string& inString) {
  GetInstance(rt);
  if (ClassReady(rt)) {
    BridgeOf(rt)->CallStaticVoid(PackageListerClass, "DisplayToast",
                                 {ActivityContext, inString, kToastLength});
    DebugLog(rt, "Toast has been popped!");
  } else {
    DebugLog(rt, "PackageLister class was not ready when displaying a toast!");
  }
}

void JarLoader::CancelToastMessage(fl::Runtime& rt) {
  GetInstance(rt);
  // This call passes no activity, so the class handle alone is enough.
  if (ClassReady(rt)) {
    BridgeOf(rt)->CallStaticVoid(PackageListerClass, "ForceEndToast", {});
    DebugLog(rt, "Toast has been cancelled!");
  } else {
    DebugLog(rt, "PackageLister class was not ready when cancelling a toast!");
  }
}

void JarLoader::DebugLog(fl::Runtime& rt, const std::string& Message) {
  if (LoggingEnabled) rt.Log().Debug(Message);
}

void JarLoader::ResetClassState() {
  LoggingEnabled = false;
  // The next GetInstance will create a loader object again.
  ScriptReady = false;
  ActivityContext = {};
  PackageListerClass = {};
}
