#pragma once
// The best time and medal of one level on its level-select button ("1:23.45 GOLD"): empty for a
// level that is locked or was never finished. It follows the store, so a finish shows on the
// button the next time the level select is up.

#include <optional>
#include <string>
#include <utility>

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"
#include "timetrial/Medal.h"

class BestTimeLabel : public fl::Behaviour {
  FL_COMPONENT(BestTimeLabel)

 public:
  static void Describe(fl::ClassBuilder<BestTimeLabel>& c);

  int level = 0;

  void OnEnable() override;
  void Update() override;

  // What the label says for a level, open or not, with this best time and medal.
  static std::string Text(bool open, std::optional<long long> bestMs, Medal medal);

 private:
  void Refresh();

  std::optional<std::pair<int, int>> stamp_;
  bool open_ = false;
};
