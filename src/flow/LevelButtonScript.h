#pragma once
// A level button of the level select: shows its number and its level's picture, and stays
// locked (lock picture on, the level's picture darkened, presses ignored) until "levelMax"
// reaches its level. A press on a locked button shakes it and
// says on the level select's message (a pop-up) which level opens it.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"
#include "platform/ui/WidgetShake.h"

class LevelButtonScript : public fl::Behaviour {
  FL_COMPONENT(LevelButtonScript)

 public:
  static void Describe(fl::ClassBuilder<LevelButtonScript>& c);

  int LevelName = 0;
  fl::Ref<fl::SceneObject> Lock;
  fl::Ref<fl::SceneObject> Label;
  // The level's picture inside the frame (a texture widget); none shows no picture.
  fl::Ref<fl::SceneObject> Picture;
  // The level select's message for locked presses: an object with a PopupText; none says nothing.
  fl::Ref<fl::SceneObject> Message;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void LoadLevel();

  bool IsLocked() const { return LevelLocked; }
  bool Shaking() const { return shake.Shaking(); }
  // What a press on a locked button of this level says.
  static std::string LockedText(int levelNumber);

 private:
  void UnlockTest();
  void ShowPicture();
  void SayLocked();
  bool LevelLocked = true;
  fl::WidgetShake shake;
};
