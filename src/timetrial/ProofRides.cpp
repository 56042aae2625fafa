/*
 * Loads a level's shipped replay on first demand, keeps it for the life of the module and hands it
 * to the replay player. Watching goes through the same lookup, so it also fills the store.
 */
#include "timetrial/ProofRides.h"

#include "platform/core/Runtime.h"
#include "timetrial/ReplayPlayer.h"

ProofRides& AddProofRides(fl::Runtime& rt) { return *rt.AddModule(std::make_unique<ProofRides>(rt)); }

ProofRides* ProofRides::Of(fl::Runtime& rt) { return rt.Module<ProofRides>(); }

const Replay* ProofRides::Proof(int level) {
  // A failed load leaves an empty entry, so the file is tried and the warning logged once per
  // level. Map entries stay in place when others are added, so returned pointers remain valid.
  auto [it, fresh] = proofs_.try_emplace(level);
  if (fresh) {
    Replay proof;
    std::string error;
    const auto file = rt_.Options().gameDataDir / "replays" / ("level" + std::to_string(level) + ".flr");
    if (Replay::Load(file, proof, error) && proof.header.level == level)
      it->second = std::move(proof);
    else
      rt_.Log().Warning("no proof ride for level " + std::to_string(level) + ": " + error);
  }
  return it->second ? &*it->second : nullptr;
}

bool ProofRides::Watch(int level) {
  ReplayPlayer* player = rt_.Module<ReplayPlayer>();
  const Replay* proof = Proof(level);
  if (!player || !proof) return false;
  ReplayPlayerOptions options;
  options.quitAtEnd = false;
  options.inGame = true;
  player->Play(*proof, options);
  return true;
}
