#pragma once
// `flipline --replay FILE`: the replay says which scene and level it was ridden in, on what
// screen and with which controls, and the run is set up the same way.

#include <string>

#include "game/GameSetup.h"

struct ReplayOutcome {
  bool reproduced = false;
};

// Reads the replay into the options (and the first scene); false with the reason for a file
// that is not a replay this game reads.
bool PrepareReplay(const std::string& file, GameOptions& game, std::string& scene, std::string& error);
// A replay was played and did not reproduce (or it proves nothing here).
bool ReplayFailed(const GameOptions& game);
