#pragma once
// A level button of the level select: shows its number, and stays locked (lock picture on,
// presses ignored) until "levelMax" reaches its level.

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"

class LevelButtonScript : public fl::Behaviour {
  FL_COMPONENT(LevelButtonScript)

 public:
  static void Describe(fl::ClassBuilder<LevelButtonScript>& c);

  int LevelName = 0;
  fl::Ref<fl::SceneObject> Lock;
  fl::Ref<fl::SceneObject> Label;

  void Start() override;
  void OnEnable() override;
  void LoadLevel();

  bool IsLocked() const { return LevelLocked; }

 private:
  void UnlockTest();
  bool LevelLocked = true;
};
