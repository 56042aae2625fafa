// The Android bridge as the promotion manager uses it: the installed-games list from the
// helper's answers, the density fallback, toasts, and the one bridge object per process.

#include <gtest/gtest.h>

#include "platform/services/AndroidBridgeModule.h"
#include "platform/services/FakeAndroidBridge.h"
#include "promo/JarLoader.h"
#include "promo/PromoComponents.h"
#include "promo/ZPX_Manager.h"
#include "support/TestRuntime.h"

namespace {

// Checks JarLoader's static functions directly and through a ZPX_Manager that asks for the
// installed games. A test first picks the Android side of runtime t, either a scripted
// FakeAndroidBridge or the plain module, and then makes its calls, because each answer comes from
// the bridge in place at that moment. Outcomes are read from return values, from the fake's own
// records, from the runtime log and from the texts caught in diagnostics. JarLoader's state and
// the diagnostic sink are static, so they outlive a single test and the fixture resets them at
// both ends.
class JarLoaderTest : public ::testing::Test {
 protected:
  // Members are built before this body runs, so t and diagnostics already exist when the
  // components are registered and the sink captures this. Logging is switched on because many
  // tests below count or search log lines.
  JarLoaderTest() {
    JarLoader::ResetClassState();
    JarLoader::LoggingEnabled = true;
    RegisterPromoComponents(t->Registry());
    ZPX_Manager::DiagnosticSink = [this](const std::string& m) { diagnostics.push_back(m); };
  }
  // The sink has to go here, in the body: diagnostics is declared after t and so destroyed before
  // it, and anything the runtime reported while shutting down would otherwise be pushed into a
  // dead vector.
  ~JarLoaderTest() override {
    ZPX_Manager::DiagnosticSink = nullptr;
    JarLoader::ResetClassState();
  }

  // The module takes ownership of the fake, so the raw pointer is taken before the move. The
  // returned reference ends with the bridge: installing another one on the same runtime destroys
  // it.
  fl::FakeAndroidBridge& InstallFake() {
    auto fake = std::make_unique<fl::FakeAndroidBridge>(JarLoader::kPackageListerClass);
    fl::FakeAndroidBridge* raw = fake.get();
    fl::AddAndroidBridgeModule(t.rt(), std::move(fake));
    return *raw;
  }
  // A manager on its own (no web module: its fetch tasks end at once) that has asked for the
  // installed games.
  ZPX_Manager& ManagerWithPrefixes() {
    fl::Json manager = {{"type", "ZPX_Manager"},
                        {"firstPackagePrefix", "com.first."},
                        {"secondPackagePrefix", "com.second."}};
    fl::SceneObject* o = t.Build({{"name", "Promo"}, {"components", fl::Json::array({manager})}});
    auto* m = o->GetComponent<ZPX_Manager>();
    // No frame is run here, so the list and its log lines must be complete when this call returns;
    // the tests read them straight away.
    m->UpdateInstalledPackages();
    return *m;
  }

  fltest::TestRuntime t;
  std::vector<std::string> diagnostics;
};

TEST_F(JarLoaderTest, InstalledGamesComeFromBothPrefixesInOrder) {
  auto& fake = InstallFake();
  fake.installedPackages = {"com.second.racer", "com.first.moto", "com.other.x", "com.first.trial"};
  ZPX_Manager& m = ManagerWithPrefixes();
  // The first prefix's games come before the second's although the device lists com.second.racer
  // first. Within a prefix the device order stays (moto, then trial), and com.other.x matches
  // neither prefix.
  EXPECT_EQ(m.InstalledApps(),
            (std::vector<std::string>{"com.first.moto", "com.first.trial", "com.second.racer"}));
  // One query per prefix, so two calls in all.
  EXPECT_EQ(fake.calls, (std::vector<std::string>{"GetPackageList", "GetPackageList"}));
  EXPECT_EQ(diagnostics.front(), "ZPX Manager is awake!");
  EXPECT_NE(std::find(diagnostics.begin(), diagnostics.end(), "Updating Installed packages!"),
            diagnostics.end());
}

TEST_F(JarLoaderTest, OddAnswersAreReadSafely) {
  struct Case {
    const char* name;
    std::string first, second;
    std::vector<std::string> installed;
    std::size_t emptyArrayLines;
    bool nothingAnswered;
  };
  // A comma ends an id, so the text after the last comma is dropped: "com.first.a,com.first.b"
  // yields only com.first.a, and "com.first.a" yields nothing and logs the empty-array line. A
  // lone comma logs that line too, while plain white space does not. The "null or empty"
  // diagnostic is expected only where both answers are empty strings, not wherever the resulting
  // list is empty.
  const std::vector<Case> cases = {
      {"spaces around ids",
       "  com.first.a , com.first.b ,\n",
       " com.second.c,",
       {"com.first.a", "com.first.b", "com.second.c"},
       0,
       false},
      {"no trailing comma loses the last id", "com.first.a,com.first.b", "", {"com.first.a"}, 0, false},
      {"a lone id without comma", "com.first.a", "com.second.c,", {"com.second.c"}, 1, false},
      {"only a comma", ",", "", {}, 1, false},
      {"only white space", "   ", "com.second.c,", {"com.second.c"}, 0, false},
      {"blank pieces are no ids",
       "com.first.a, ,,com.first.b,",
       "",
       {"com.first.a", "com.first.b"},
       0,
       false},
      {"nothing at all", "", "", {}, 0, true},
  };
  auto& fake = InstallFake();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake.answers = {{"com.first.", c.first}, {"com.second.", c.second}};
    // Every case builds one more manager in the same runtime, so log and diagnostics are emptied
    // first to keep the counts per case.
    t->Log().Clear();
    diagnostics.clear();
    ZPX_Manager& m = ManagerWithPrefixes();
    EXPECT_EQ(m.InstalledApps(), c.installed);
    EXPECT_EQ(t->Log().Count("Installed package array length was 0"), c.emptyArrayLines);
    const bool saidEmpty = std::find(diagnostics.begin(), diagnostics.end(),
                                     "Installed package list was null or empty!") != diagnostics.end();
    EXPECT_EQ(saidEmpty, c.nothingAnswered);
  }
}

TEST_F(JarLoaderTest, WithoutTheAndroidSideNothingIsInstalled) {
  fl::AddAndroidBridgeModule(t.rt());  // the desktop stand-in
  ZPX_Manager& m = ManagerWithPrefixes();
  EXPECT_TRUE(m.InstalledApps().empty());
  // Each of the three messages appears twice because the manager asks once per prefix.
  EXPECT_EQ(t->Log().Count("Attaching the current thread to the Android runtime failed!"), 2u);
  EXPECT_EQ(t->Log().Count("PackageLister class or activity was not ready when getting the package list!"),
            2u);
  EXPECT_EQ(t->Log().Count("Output was null or empty!"), 2u);
  EXPECT_TRUE(JarLoader::ActivityContext.IsNone());
  // Ready does not mean that Android calls work: the flag is set even though no activity context
  // was found.
  EXPECT_TRUE(JarLoader::ScriptReady);

  // No module at all behaves the same.
  fltest::TestRuntime bare;
  EXPECT_EQ(JarLoader::GetPackageList(bare.rt(), "com.first."), "");
}

TEST_F(JarLoaderTest, AFailedAttachIsTriedAgainLater) {
  auto& fake = InstallFake();
  fake.attachFails = true;
  fake.installedPackages = {"com.first.a"};
  EXPECT_EQ(JarLoader::GetPackageList(t.rt(), "com.first."), "");
  fake.attachFails = false;
  EXPECT_EQ(JarLoader::GetPackageList(t.rt(), "com.first."), "com.first.a,");
  EXPECT_EQ(JarLoader::GetPackageList(t.rt(), "com.first."), "com.first.a,");
  // The failed attempt counts as well: the first call brings the count to 1, the second attaches
  // and makes it 2, and the third adds nothing.
  EXPECT_EQ(fake.attachCount, 2);  // set up once it worked, then kept
  EXPECT_TRUE(t->Log().Contains("Output: com.first.a,"));
}

TEST_F(JarLoaderTest, HandlesOfAReplacedBridgeAreNotReused) {
  auto& first = InstallFake();
  first.installedPackages = {"com.first.a"};
  EXPECT_EQ(JarLoader::GetPackageList(t.rt(), "com.first."), "com.first.a,");
  // From here on the reference first dangles and must not be used. Handles kept from that bridge
  // would give com.first.a again or reach into a destroyed object.
  auto& second = InstallFake();  // replaces (and destroys) the first bridge
  second.installedPackages = {"com.first.b"};
  EXPECT_EQ(JarLoader::GetPackageList(t.rt(), "com.first."), "com.first.b,");
  EXPECT_EQ(second.attachCount, 1);
}

TEST_F(JarLoaderTest, DensityFallsBackToTheScreenRoundedHalfToEven) {
  auto& module = fl::AddAndroidBridgeModule(t.rt());
  // Only exact halves go to the even neighbour: 320.5 lies between 320 and 321 and gives 320,
  // while 321.5 gives 322. 160.6 is no tie and rounds up to 161. Rounding halves upward would turn
  // 320.5 into 321.
  const std::vector<std::pair<float, int>> cases = {
      {320.5f, 320}, {321.5f, 322}, {319.4f, 319}, {160.6f, 161}, {0, 0}};
  for (const auto& [dpi, expected] : cases) {
    SCOPED_TRACE(dpi);
    module.SetScreenDpi(dpi);
    EXPECT_EQ(JarLoader::GetDensity(t.rt()), expected);
  }
  // The log is not cleared between cases, so this expects one failure line for each call that fell
  // back to the screen.
  EXPECT_EQ(t->Log().Count("Failed to get display density!"), cases.size());
  EXPECT_EQ(JarLoader::RoundHalfEven(-2.5), -2);

  auto& fake = InstallFake();
  // The last screen value set above was 0, so 480 can only come from the bridge's own answer.
  fake.density = 480;
  EXPECT_EQ(JarLoader::GetDensity(t.rt()), 480);
}

TEST_F(JarLoaderTest, ToastsShowAndEndOnlyWithTheAndroidSide) {
  fl::AddAndroidBridgeModule(t.rt());
  JarLoader::DisplayToastMessage(t.rt(), "hello");
  JarLoader::CancelToastMessage(t.rt());
  EXPECT_TRUE(t->Log().Contains("PackageLister class was not ready when displaying a toast!"));
  EXPECT_TRUE(t->Log().Contains("PackageLister class was not ready when cancelling a toast!"));

  auto& fake = InstallFake();
  JarLoader::DisplayToastMessage(t.rt(), "Level 3 open");
  EXPECT_EQ(fake.toastOnScreen, "Level 3 open");
  EXPECT_TRUE(t->Log().Contains("Toast has been popped!"));
  JarLoader::CancelToastMessage(t.rt());
  EXPECT_EQ(fake.toastOnScreen, "");
  // The fake keeps a history besides the toast on screen: cancelling empties toastOnScreen but
  // leaves this list. "hello" is missing because it was sent before the fake was installed.
  EXPECT_EQ(fake.toasts, std::vector<std::string>{"Level 3 open"});
  EXPECT_TRUE(t->Log().Contains("Toast has been cancelled!"));
}

TEST_F(JarLoaderTest, OneBridgeObjectPerProcess) {
  fl::AddAndroidBridgeModule(t.rt());
  JarLoader::GetInstance(t.rt());
  fl::SceneObject* own = t->Find(JarLoader::kObjectName);
  ASSERT_NE(own, nullptr);
  EXPECT_TRUE(t->Log().Contains("JarLoader was created"));

  fl::SceneObject* second =
      t.Build({{"name", "Another"}, {"components", fl::Json::array({{{"type", "JarLoader"}}})}});
  // Destruction is only marked at this point, so second can still be read. After the next frame
  // the object is gone and the pointer must not be used.
  EXPECT_TRUE(second->IsBeingDestroyed());
  EXPECT_TRUE(t->Log().Contains("Destroyed duplicate JarLoader!"));
  t.Frames(1);
  EXPECT_EQ(t->Find("Another"), nullptr);
  EXPECT_EQ(t->Find(JarLoader::kObjectName), own);

  // Once made, never made again, even when its object is gone.
  t->Destroy(own);
  t.Frames(1);
  JarLoader::GetInstance(t.rt());
  EXPECT_EQ(t->Find(JarLoader::kObjectName), nullptr);
  // The count covers the whole test, so neither the duplicate nor the later GetInstance call may
  // have logged another creation.
  EXPECT_EQ(t->Log().Count("JarLoader was created"), 1u);
}

TEST_F(JarLoaderTest, QuietUnlessLoggingIsOn) {
  // This is a static switch; the fixture's constructor turns it on again for the next test.
  JarLoader::LoggingEnabled = false;
  fl::AddAndroidBridgeModule(t.rt());
  JarLoader::GetPackageList(t.rt(), "com.first.");
  EXPECT_FALSE(t->Log().Contains("Getting package list.."));
}

}  // namespace
