#pragma once
// The level's picture on a level button of the older level select, whose buttons are objects of
// the world: keeps the screen texture of its object over the object's place as the main camera
// sees it, `size` world units wide and high, and darkens it while the button's lock (the
// button's own mesh, as select_level_menu keeps it) is drawn; `lockPicture`, a screen texture,
// shows over it only then.

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"

class LevelPictureOnObject : public fl::Behaviour {
  FL_COMPONENT(LevelPictureOnObject)

 public:
  static void Describe(fl::ClassBuilder<LevelPictureOnObject>& c);

  fl::Vector2 size{1.2f, 0.675f};
  fl::Ref<fl::SceneObject> lockPicture;

  void Start() override { Place(); }
  void LateUpdate() override { Place(); }

  // The button's lock is drawn: its level is locked.
  bool Locked() const;

 private:
  void Place();
};
