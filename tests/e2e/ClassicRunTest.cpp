// The classic screens from the main scene: open their level select, open level 1, ride it to
// the finish (the autopilot steers), and return to the level select through the in-game menu.

#include <gtest/gtest.h>

#include <fstream>

#include "e2e/GameRun.h"
#include "platform/core/BuildList.h"
#include "platform/render/Camera.h"

namespace fltest {
namespace {

// Where button "1" of the classic level select lies on a 1280 x 720 screen.
fl::Vector3 ButtonOnScreen() {
  TestRuntime t;
  t->LoadSceneNow(t->Build().IndexOf("ClassicLevelSelect"));
  fl::Camera* cam = fl::Camera::Main(t.rt());
  fl::SceneObject* one = t->FindAny("Buttons/1");
  if (!cam || !one) return {};
  return cam->WorldToScreenPoint(one->GetTransform().Position());
}

TEST(ClassicRun, FromTheMainMenuThroughLevelOneAndBack) {
  fl::Vector3 p = ButtonOnScreen();
  ASSERT_GT(p.x, 0);
  auto dir = MakeTempDir("classic");
  std::ofstream tl(dir / "run.jsonl");
  tl << R"({"t":0.5,"press":"GUI/MainMenu/Classic"})"
     << "\n";
  tl << R"({"t":1.0,"mouse":{"x":)" << p.x << R"(,"y":)" << p.y << R"(,"button":0,"down":true}})"
     << "\n";
  tl << R"({"t":1.1,"mouse":{"x":)" << p.x << R"(,"y":)" << p.y << R"(,"button":0,"down":false}})"
     << "\n";
  // After the finish: the left half of the menu's upper band goes back to the level select.
  tl << R"({"t":50.0,"mouse":{"x":320,"y":560,"button":0,"down":true}})"
     << "\n";
  tl << R"({"t":50.1,"mouse":{"x":320,"y":560,"button":0,"down":false}})"
     << "\n";
  tl.close();
  GameRun r = RunGame(
      "--scene Main --seconds 52 --autopilot --autopilot-stay --input " + (dir / "run.jsonl").string(), dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("finished"), std::string::npos) << r.output;
  EXPECT_EQ(r.dump["store"]["levelMax"], 2)
      << "the finish line raised the progress from the scene's level number";
  EXPECT_EQ(r.dump["scene"]["name"], "ClassicLevelSelect");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace fltest
