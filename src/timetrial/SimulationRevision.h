#pragma once
// The revision of how a ride goes: raised by one whenever the physics, the bike's rig or its
// controller change so that the same inputs give another ride. A replay recorded under another
// revision is not a proof of anything, only a ghost; the game's version alone cannot say this (a
// release may leave the riding as it was, and a build between releases may not).

inline constexpr int kSimulationRevision = 1;
