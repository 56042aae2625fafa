#pragma once
// The level-select scene of the older screens. Its level buttons are objects named "1" to
// "20", each with a collider and a lock mesh: at the start the lock of every open level (by
// "levelMax") is hidden, and a click or a tap on a button without its lock loads that level's
// scene. "undo" and the escape key go back to the first scene. A tap on an open level first
// shows the loading screen, stretched over the screen at the start.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"

class select_level_menu : public fl::Behaviour {
  FL_COMPONENT(select_level_menu)

 public:
  static void Describe(fl::ClassBuilder<select_level_menu>& c);

  // A scene object with a screen texture element; may be left empty.
  fl::Ref<fl::SceneObject> loadingScreen;

  void Start() override;
  void Update() override;

  // Buttons "1" to "20" of the scene whose lock is hidden, in order.
  std::vector<int> OpenButtons() const;

  // The level a button opens: its name in plain decimal digits, nothing for any other name.
  static std::optional<int> LevelOfName(const std::string& name);

  // The screen the dump shows: the last one started.
  static fl::Ref<select_level_menu> Current;

  static constexpr int kLevelCount = 20;
  static constexpr int kMainMenuScene = 0;
};
