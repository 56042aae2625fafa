#pragma once
// A small stage for the older screens: a runtime whose build list has 22 scenes (0 the main
// menu, 1 to 20 the levels, 21 the level select) that are all the same empty stage, an
// optional headless screen of a given size, a main camera looking along +z, and a way to tell
// which scene a frame loaded.

#include <string>

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "support/TestRuntime.h"

namespace screentest {

inline fl::Json Box(const std::string& name, fl::Vector3 p, fl::Vector3 size) {
  return {
      {"name", name},
      {"position", {p.x, p.y, p.z}},
      {"components",
       fl::Json::array({{{"type", "BoxCollider"}, {"size", {size.x, size.y, size.z}}},
                        {{"type", "MeshRenderer"}, {"shape", "box"}, {"size", {size.x, size.y, size.z}}}})}};
}

inline fl::Json ScreenPicture(const std::string& name, fl::Rect inset, fl::Vector2 anchor = {0, 0}) {
  return {{"name", name},
          {"components", fl::Json::array({{{"type", "ScreenTexture"},
                                           {"anchor", {anchor.x, anchor.y}},
                                           {"pixelInset", {inset.x, inset.y, inset.width, inset.height}}}})}};
}

class Stage {
 public:
  Stage() : t(FLIPLINE_TEST_DATA_DIR "/screens") {}

  void Screen(int width, int height) {
    fl::AddDisplayModule(t.rt(), {.headless = true, .width = width, .height = height});
  }
  // Starts the running scene `index` and puts a camera at (0, 0, -10) looking along +z.
  void StartIn(int index) {
    t->LoadSceneNow(index);
    Mark();
    t.Build({{"name", "Main Camera"},
             {"tag", "MainCamera"},
             {"position", {0, 0, -10}},
             {"components", fl::Json::array({{{"type", "Camera"}}})}});
  }
  // Runs one frame: the index of the scene it loaded, or -1 when it loaded none.
  int Step() {
    t.Frames(1);
    if (marker_) return -1;
    Mark();
    return t->ActiveSceneIndex();
  }
  fl::Vector2 OnScreen(const fl::Vector3& world) {
    fl::Vector3 p = fl::Camera::Main(t.rt())->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  fl::Input& In() { return t->GetInput(); }
  void Click(fl::Vector2 at) {
    In().QueueMouseMove(at);
    In().QueueMouseButton(0, true);
  }
  void Release() { In().QueueMouseButton(0, false); }
  bool Logged(const std::string& text) {
    for (const auto& line : t->Log().Lines())
      if (line.text == text) return true;
    return false;
  }

  fltest::TestRuntime t;

 private:
  void Mark() { marker_ = t.Build({{"name", "Marker"}}); }
  fl::Ref<fl::SceneObject> marker_;
};

}  // namespace screentest
