#include "game/ReplayLaunch.h"

#include "timetrial/Replay.h"

bool PrepareReplay(const std::string& file, GameOptions& game, std::string& scene, std::string& error) {
  auto replay = std::make_shared<Replay>();
  if (!Replay::Load(file, *replay, error)) return false;
  scene = replay->header.scene;
  game.level = replay->header.level;
  game.width = replay->header.screenWidth;
  game.height = replay->header.screenHeight;
  game.sizeGiven = true;
  game.touch = replay->header.touch;
  // Watching a ride is not riding one: the player's own last and best rides stay as they are.
  game.recordRides = false;
  game.replay = std::move(replay);
  game.replayOutcome = std::make_shared<ReplayOutcome>();
  return true;
}

bool ReplayFailed(const GameOptions& game) { return game.replay && !game.replayOutcome->reproduced; }
