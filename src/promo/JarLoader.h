#pragma once
// The game's way to its Android helper class PackageLister: which of the maker's games are
// installed, the display density and short toasts. Everything is class-wide: the bridge is set up
// by the first call that needs it and stays for the life of the process. Off the device (the
// desktop bridge cannot attach the thread) every call takes its "not ready" path: no packages,
// the engine's own density, no toast.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"
#include "platform/services/AndroidBridge.h"

namespace fl {
class Runtime;
class AndroidBridge;
}  // namespace fl

class JarLoader : public fl::Behaviour {
  FL_COMPONENT(JarLoader)

 public:
  static void Describe(fl::ClassBuilder<JarLoader>& c);

  // The package path of the Android helper class (configuration of the maker).
  static constexpr const char* kPackageListerClass = "com/fliplinestudio/bridge/PackageLister";
  static constexpr const char* kObjectName = "JarLoaderObj";
  // The toast length code that the helper expects.
  static constexpr int kToastLength = 5;

  // Write the bridge's diagnostic texts to the debug log.
  static bool LoggingEnabled;
  // A bridge object exists or has existed in this process.
  static bool ScriptReady;
  static fl::AndroidHandle ActivityContext;
  static fl::AndroidHandle PackageListerClass;

  // A bridge object that comes to life while another has: its object goes at once.
  void Awake() override;

  static void GetInstance(fl::Runtime& rt);
  // The installed packages whose ids match the search text, each followed by ","; empty when
  // there are none or the Android side cannot be reached.
  static std::string GetPackageList(fl::Runtime& rt, const std::string& searchString);
  // Dots per inch, from the Android side or else the engine's own figure, rounded half to even.
  static int GetDensity(fl::Runtime& rt);
  static void DisplayToastMessage(fl::Runtime& rt, const std::string& inString);
  static void CancelToastMessage(fl::Runtime& rt);
  static void DebugLog(fl::Runtime& rt, const std::string& Message);

  // Nearest integer, halves to the even neighbour (320.5 -> 320, 321.5 -> 322).
  static int RoundHalfEven(double value);

  // Back to the state of a fresh process, for programs that run several runtimes one after
  // another (tests, tools).
  static void ResetClassState();

 private:
  // The runtime's bridge, or null when none is installed.
  static fl::AndroidBridge* BridgeOf(fl::Runtime& rt);
  // Both handles are set and belong to the runtime's current bridge.
  static bool HandlesReady(fl::Runtime& rt);
  static bool ClassReady(fl::Runtime& rt);
};
