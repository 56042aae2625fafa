#pragma once
// Puts one level in play for a run started on the command line with a level number: once the
// first scene is up, the menu manager places it (as a level button would), or, in a scene
// without one, the template "Level<N>" is placed at the origin. When the running scene is
// loaded again (R after a crash) and no level is placed any more, it places the level again,
// so a restart is a restart of that level.

#include "platform/core/EngineModule.h"

namespace fl {
class Runtime;
}

class LevelPlacer final : public fl::EngineModule {
 public:
  explicit LevelPlacer(int level) : level_(level) {}

  void BeginFrame(fl::Runtime& rt) override;

  // The player left the level for a level select: the level is not placed again. With
  // menuLevelSelect, once a menu manager with a level select is up, its level select shows.
  void LeaveForLevelSelect(bool menuLevelSelect) {
    left_ = true;
    toLevelSelect_ = menuLevelSelect;
  }

  int Level() const { return level_; }
  int Placements() const { return placements_; }

 private:
  int level_;
  int placements_ = 0;
  bool failed_ = false;
  bool toLevelSelect_ = false;  // on the way to the level select
  bool left_ = false;           // the player has left the level
};

LevelPlacer& AddLevelPlacer(fl::Runtime& rt, int level);
