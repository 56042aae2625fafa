/*
 * Plays the Android side from fields a test sets, and records what the game asked of it. The
 * activity and the helper class are two fixed handle values, which the CallStatic methods compare
 * with what the caller passes back. Each of those methods notes the name in calls before it checks
 * anything, so rejected calls show up there too. A mismatch comes back as an empty optional or
 * false, and none of these methods asks whether the thread was attached first.
 */
#include "platform/services/FakeAndroidBridge.h"

namespace fl {

FakeAndroidBridge::FakeAndroidBridge(std::string classPath) : classPath_(std::move(classPath)) {}

int FakeAndroidBridge::AttachCurrentThread() {
  // Failed attempts are counted as well.
  ++attachCount;
  return attachFails ? -1 : 0;
}

AndroidHandle FakeAndroidBridge::CurrentActivity() { return MakeHandle(kActivity); }

AndroidHandle FakeAndroidBridge::FindClass(const std::string& classPath) {
  return classPath == classPath_ ? MakeHandle(kClass) : AndroidHandle{};
}

bool FakeAndroidBridge::IsActivity(const AndroidArg& a) const {
  // get_if gives null when the argument holds another type, so a wrong argument reads as false
  // instead of throwing.
  const auto* h = std::get_if<AndroidHandle>(&a);
  return h && *h == MakeHandle(kActivity);
}

std::string FakeAndroidBridge::PackageListFor(const std::string& searchText) const {
  // A prepared answer wins even when it is empty, but only for exactly this search text.
  if (auto it = answers.find(searchText); it != answers.end()) return it->second;
  std::string out;
  // With "com.a.x" and "com.b" installed, searching "com.a" gives "com.a.x,". An empty search text
  // matches every package.
  for (const auto& id : installedPackages)
    if (id.starts_with(searchText)) out += id + ",";
  return out;
}

// Each method checks its argument list as the Java signature would: a call that does not match
// finds no method, as on a device.
std::optional<std::string> FakeAndroidBridge::CallStaticString(const AndroidHandle& cls,
                                                               const std::string& method,
                                                               const AndroidArgs& args) {
  calls.push_back(method);
  if (!IsClass(cls) || method != "GetPackageList" || args.size() != 2 || !IsActivity(args[0]))
    return std::nullopt;
  const auto* search = std::get_if<std::string>(&args[1]);
  if (!search) return std::nullopt;
  return PackageListFor(*search);
}

std::optional<int> FakeAndroidBridge::CallStaticInt(const AndroidHandle& cls, const std::string& method,
                                                    const AndroidArgs& args) {
  calls.push_back(method);
  if (!IsClass(cls) || method != "GetDensity" || args.size() != 1 || !IsActivity(args[0]))
    return std::nullopt;
  return density;
}

bool FakeAndroidBridge::CallStaticVoid(const AndroidHandle& cls, const std::string& method,
                                       const AndroidArgs& args) {
  calls.push_back(method);
  if (!IsClass(cls)) return false;
  if (method == "DisplayToast") {
    // The third argument must be an int, but its value is not used.
    if (args.size() != 3 || !IsActivity(args[0]) || !std::holds_alternative<int>(args[2])) return false;
    const auto* text = std::get_if<std::string>(&args[1]);
    if (!text) return false;
    toastOnScreen = *text;
    toasts.push_back(*text);
    return true;
  }
  if (method == "ForceEndToast") {
    if (!args.empty()) return false;
    // Only the screen is emptied; toasts keeps its history, and the call succeeds even when no
    // toast shows.
    toastOnScreen.clear();
    return true;
  }
  return false;
}

}  // namespace fl
