// The Android bridge facility: the desktop stand-in never attaches, the in-process Android side
// answers like the game's helper class, and handles only work with the bridge that gave them.

#include <gtest/gtest.h>

#include "platform/services/AndroidBridgeModule.h"
#include "platform/services/DesktopAndroidBridge.h"
#include "platform/services/FakeAndroidBridge.h"
#include "support/EngineTestRuntime.h"

namespace fl {
namespace {

// Both fakes in the ownership test are built with this same class path, so equal names cannot
// explain a handle being refused.
constexpr const char* kHelper = "com/example/PackageLister";

TEST(AndroidBridgeTest, DesktopStandInCannotAttachOrCall) {
  DesktopAndroidBridge desktop;
  // Only the sign of the attach result is checked: below zero means no thread was attached, zero
  // or more means success.
  EXPECT_LT(desktop.AttachCurrentThread(), 0);
  EXPECT_TRUE(desktop.CurrentActivity().IsNone());
  EXPECT_TRUE(desktop.FindClass(kHelper).IsNone());
  // Empty handles are passed on purpose, since FindClass has none to give here. A failed call
  // shows as a missing value, not as "" or 0, which could be real answers.
  EXPECT_FALSE(desktop.CallStaticString({}, "GetPackageList", {}).has_value());
  EXPECT_FALSE(desktop.CallStaticInt({}, "GetDensity", {}).has_value());
  EXPECT_FALSE(desktop.CallStaticVoid({}, "ForceEndToast", {}));
}

TEST(AndroidBridgeTest, FakeAnswersLikeTheHelperClass) {
  FakeAndroidBridge android(kHelper);
  android.installedPackages = {"com.a.one", "com.b.two", "com.a.three"};
  ASSERT_GE(android.AttachCurrentThread(), 0);
  const AndroidHandle activity = android.CurrentActivity();
  const AndroidHandle helper = android.FindClass(kHelper);
  ASSERT_FALSE(helper.IsNone());
  EXPECT_TRUE(android.FindClass("com/example/Other").IsNone());

  // The prefix "com.a." keeps the first and third of the three packages, in list order. A comma
  // follows the last name too, so code that splits the text must expect an empty tail.
  EXPECT_EQ(android.CallStaticString(helper, "GetPackageList", {activity, std::string("com.a.")}),
            "com.a.one,com.a.three,");
  // No match is still an answered call: it gives a present but empty string, unlike the mismatched
  // calls below, which give no value.
  EXPECT_EQ(android.CallStaticString(helper, "GetPackageList", {activity, std::string("org.")}), "");
  EXPECT_EQ(android.CallStaticInt(helper, "GetDensity", {activity}), 320);
  EXPECT_TRUE(android.CallStaticVoid(helper, "DisplayToast", {activity, std::string("hi"), 5}));
  EXPECT_EQ(android.toastOnScreen, "hi");
  EXPECT_TRUE(android.CallStaticVoid(helper, "ForceEndToast", {}));
  EXPECT_EQ(android.toastOnScreen, "");

  // Calls that match no method of the helper find nothing, as on a device.
  EXPECT_FALSE(android.CallStaticString(helper, "GetPackageList", {std::string("com.a.")}).has_value());
  EXPECT_FALSE(android.CallStaticInt(helper, "GetDensity", {}).has_value());
  // The argument types are right but their order is swapped, so matching has to look at position
  // as well as type.
  EXPECT_FALSE(android.CallStaticVoid(helper, "DisplayToast", {activity, 5, std::string("hi")}));
  EXPECT_FALSE(android.CallStaticVoid(helper, "Vibrate", {}));
}

TEST(AndroidBridgeTest, HandlesBelongToTheirBridge) {
  FakeAndroidBridge first(kHelper), second(kHelper);
  const AndroidHandle helper = first.FindClass(kHelper);
  EXPECT_TRUE(first.Owns(helper));
  EXPECT_FALSE(second.Owns(helper));
  // The helper and the activity both come from the first bridge, so the second must refuse them
  // although it knows the same class.
  EXPECT_FALSE(second.CallStaticInt(helper, "GetDensity", {first.CurrentActivity()}).has_value());
  EXPECT_NE(first.Id(), second.Id());
}

TEST(AndroidBridgeTest, ModuleDefaultsToTheDesktopStandIn) {
  fltest::EngineTestRuntime t;
  AndroidBridgeModule& module = AddAndroidBridgeModule(t.rt());
  EXPECT_EQ(t->Module<AndroidBridgeModule>(), &module);
  EXPECT_LT(module.Bridge().AttachCurrentThread(), 0);

  // Adding again swaps the bridge inside the existing module. The reference taken above therefore
  // stays good, and the same Bridge() call now attaches.
  AddAndroidBridgeModule(t.rt(), std::make_unique<FakeAndroidBridge>(kHelper));
  EXPECT_EQ(t->Module<AndroidBridgeModule>(), &module);  // still one module, with the new bridge
  EXPECT_GE(module.Bridge().AttachCurrentThread(), 0);
}

}  // namespace
}  // namespace fl
