#pragma once
// The proof rides that ship with the game (data/replays/levelN.flr, the autopilot's finishing ride
// of each level): from the level select a player can watch one ("SHOW ME") or race it as a ghost.
// What a level button does next is the player's choice here: ride, watch the proof, or race it.

#include <map>
#include <optional>

#include "platform/core/EngineModule.h"
#include "timetrial/Replay.h"

namespace fl {
class Runtime;
}

enum class LevelChoice { Ride, Watch, Race };

class ProofRides final : public fl::EngineModule {
 public:
  explicit ProofRides(fl::Runtime& rt) : rt_(rt) {}
  static ProofRides* Of(fl::Runtime& rt);

  // A level's proof ride, read once; null when the game has none for it (or it does not read).
  const Replay* Proof(int level);
  // Plays the proof ride of a level in the running game from the next frame on (the level is
  // placed as the level select does); false when there is none to play.
  bool Watch(int level);

  LevelChoice Choice() const { return choice_; }
  void SetChoice(LevelChoice choice) { choice_ = choice; }

 private:
  fl::Runtime& rt_;
  std::map<int, std::optional<Replay>> proofs_;
  LevelChoice choice_ = LevelChoice::Ride;
};

ProofRides& AddProofRides(fl::Runtime& rt);
