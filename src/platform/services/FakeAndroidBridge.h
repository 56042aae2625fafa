#pragma once
// An Android side in-process, for tests and desktop development: one helper class that answers
// "GetPackageList", "GetDensity", "DisplayToast" and "ForceEndToast" the way the game's Java
// PackageLister does on a device, from a list of installed packages held here.

#include <map>
#include <string>
#include <vector>

#include "platform/services/AndroidBridge.h"

namespace fl {

class FakeAndroidBridge : public AndroidBridge {
 public:
  // classPath: the package path of the helper class this Android side provides.
  explicit FakeAndroidBridge(std::string classPath);

  // --- The device ---------------------------------------------------------------------------
  std::vector<std::string> installedPackages;
  // An answer given word for word for a search text instead of the one made from the packages
  // (the odd answers a device may give: spaces, a missing last comma...).
  std::map<std::string, std::string> answers;
  int density = 320;
  bool attachFails = false;

  // --- What the game did --------------------------------------------------------------------
  std::string toastOnScreen;        // empty when no toast shows
  std::vector<std::string> toasts;  // every toast shown, in order
  std::vector<std::string> calls;   // method names called, in order
  int attachCount = 0;

  int AttachCurrentThread() override;
  AndroidHandle CurrentActivity() override;
  AndroidHandle FindClass(const std::string& classPath) override;
  std::optional<std::string> CallStaticString(const AndroidHandle& cls, const std::string& method,
                                              const AndroidArgs& args) override;
  std::optional<int> CallStaticInt(const AndroidHandle& cls, const std::string& method,
                                   const AndroidArgs& args) override;
  bool CallStaticVoid(const AndroidHandle& cls, const std::string& method, const AndroidArgs& args) override;

  // The answer of "GetPackageList" for a search text: every installed package that starts with
  // it, each followed by ",", or the empty text.
  std::string PackageListFor(const std::string& searchText) const;

 private:
  static constexpr std::uint64_t kActivity = 1;
  static constexpr std::uint64_t kClass = 2;

  bool IsClass(const AndroidHandle& cls) const { return cls == MakeHandle(kClass); }
  bool IsActivity(const AndroidArg& a) const;

  std::string classPath_;
};

}  // namespace fl
