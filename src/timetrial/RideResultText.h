#pragma once
// A line of the level-complete screen: the time of the finished ride, the best time (or
// "NEW BEST"), or the medal won, from the ride clock's last finish. On a screen the menu shows
// (the main scene's win screen) it only writes its text; on the level's own head-up display
// (`showOnFinish`) it also shows itself at the finish, unless the scene has the menu's own win
// screen ("GUI/WinScreen").

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"
#include "timetrial/Medal.h"

class RideResultText : public fl::Behaviour {
  FL_COMPONENT(RideResultText)

 public:
  static void Describe(fl::ClassBuilder<RideResultText>& c);

  std::string line = "all";  // "time", "best", "medal" or "all" (one line each)
  bool showOnFinish = false;

  void Update() override;

  // The text of one line (or all of them) for a finish.
  static std::string Text(const std::string& line, const RideResult& r);

 private:
  int shownAttempt_ = -1;
};
