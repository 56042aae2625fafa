#pragma once
// The in-game menu of the older level scenes (a level's scene index is its number, 21 is the
// level select). When it opens it shows the first-level picture in place of the next-level
// picture on the last level, removes the on-screen touch controls and stretches its own
// pictures over the screen. Then a tap or a click in the upper band of the screen goes back to
// the level select (left half) or on to the next level (right half).

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"
#include "platform/render/Texture.h"

namespace fl {
class ScreenTexture;
}

class inGameMenuManager : public fl::Behaviour {
  FL_COMPONENT(inGameMenuManager)

 public:
  static void Describe(fl::ClassBuilder<inGameMenuManager>& c);

  // What "nextLevel" shows on level 20, where the next level is the first one.
  fl::TexturePtr firstLevel;
  // The level-finished and level-failed pictures; kept for the scene, not used here.
  fl::Ref<fl::ScreenTexture> finishedLevel;
  fl::Ref<fl::ScreenTexture> failedLevel;

  void Start() override;
  void Update() override;

  static constexpr int kLastLevel = 20;
  static constexpr int kLevelSelectScene = 21;
  // The scene after a level: the next one, or level 1 after the last.
  static int NextLevelTarget(int sceneIndex) { return sceneIndex == kLastLevel ? 1 : sceneIndex + 1; }
  // The height above which the band answers, in pixels from the bottom: H / 2 - H / 12.
  static int BandLine(int screenHeight) { return screenHeight / 2 - screenHeight / 12; }

 private:
  // Right of the middle and in the band: next level; left of it and in the band: level select.
  void Answer(fl::Vector2 point);
};
