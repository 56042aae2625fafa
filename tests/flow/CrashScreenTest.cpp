// The crash in the main scene: the game-over screen comes up at once but fades in over the
// first second, the interstitial opportunity still comes 0.1 s after the crash, and the panel
// leaves the fallen rider in sight.

#include <gtest/gtest.h>

#include "flow/MenuManager.h"
#include "platform/render/Camera.h"
#include "platform/services/AdNetwork.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/UIFadeGroup.h"
#include "platform/ui/UITexture.h"
#include "riding/Motorcycle_Controller.h"
#include "support/TestRuntime.h"

namespace fltest {
namespace {

class CrashScreen : public ::testing::Test {
 protected:
  CrashScreen() {
    Motorcycle_Controller::ResetRunState();
    fl::AdSettings ads;
    ads.fill = fl::AdFill::NoFill;  // nothing loads: the counter shows every opportunity
    fl::AddAdModule(t.rt(), ads);
    t->LoadSceneNow(t->Build().IndexOf("Main"));
    t.Frames(1);
    MenuManager::Instance->LoadLevel(1);
    t.Seconds(1.5);  // the bike rides off and settles
  }
  ~CrashScreen() override { Motorcycle_Controller::ResetRunState(); }
  int ShowAd() { return t->Store().GetInt("showAd", 0); }
  float Fade(const char* path) { return fl::UIFadeGroup::AlphaAt(t->FindAny(path)->GetTransform()); }
  // Crashes the rider and runs the frame that reacts.
  void Crash() {
    ASSERT_FALSE(Motorcycle_Controller::crashed);
    Motorcycle_Controller::crash = true;
    t.Frames(1);
    ASSERT_TRUE(Motorcycle_Controller::crashed);
  }
  fltest::TestRuntime t;
};

TEST_F(CrashScreen, TheScreenFadesInAndTheAdOpportunityComesAfterATenth) {
  const int before = ShowAd();
  Crash();
  ASSERT_TRUE(t->FindAny("GUI/GameOverScreen")->ActiveInHierarchy()) << "shown in the crash reaction";
  EXPECT_LE(Fade("GUI/GameOverScreen/Restart"), 1.0f / 60 + 1e-4f) << "clear at first";
  struct Step {
    int frames;  // frames after the crash frame
    float alpha;
    bool adAsked;
  };
  const Step steps[] = {{5, 6 / 60.0f, false},  {7, 8 / 60.0f, true}, {30, 31 / 60.0f, true},
                        {54, 55 / 60.0f, true}, {60, 1, true},        {120, 1, true}};
  int done = 0;
  for (const Step& s : steps) {
    t.Frames(s.frames - done);
    done = s.frames;
    SCOPED_TRACE(std::to_string(s.frames) + " frames after the crash");
    for (const char* widget : {"GUI/GameOverScreen/Panel", "GUI/GameOverScreen/Heading",
                               "GUI/GameOverScreen/Restart/Label", "GUI/GameOverScreen/Tile2"})
      EXPECT_NEAR(Fade(widget), s.alpha, 1.0f / 60 + 1e-4f) << widget;
    EXPECT_EQ(ShowAd(), s.adAsked ? before + 1 : before) << "one opportunity, a tenth of a second in";
  }
}

TEST_F(CrashScreen, ThePanelLeavesTheFallenRiderInSight) {
  Crash();
  t.Seconds(1.0);
  fl::Camera* cam = fl::Camera::Main(t.rt());
  ASSERT_NE(cam, nullptr);
  const fl::Rect panel = t->FindAny("GUI/GameOverScreen/Panel")->GetComponent<fl::UITexture>()->ScreenRect();
  for (const char* part : {"Torso", "Head", "Chassis"}) {
    SCOPED_TRACE(part);
    fl::SceneObject* o = t->FindAny(part);
    ASSERT_NE(o, nullptr);
    const fl::Vector3 at = cam->WorldToScreenPoint(o->GetTransform().Position());
    EXPECT_GT(at.z, 0) << "in front of the camera";
    EXPECT_TRUE(at.x >= 0 && at.x <= 1280 && at.y >= 0 && at.y <= 720)
        << at.x << ", " << at.y << " on screen";
    // A margin for the part's own size.
    EXPECT_LT(at.x + 40, panel.x) << "left of the panel: " << at.x << " vs " << panel.x;
  }
}

}  // namespace
}  // namespace fltest
