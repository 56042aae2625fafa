#pragma once
// The game's generated sounds. Each returns mono samples at kSoundRate.

#include <filesystem>

#include "Synth.h"

namespace assetgen {

Buffer EngineLoop();
Buffer BoneCrack();
Buffer Impact();
Buffer CrowdGasp();
Buffer CheckpointChime();
Buffer MenuMusic();
Buffer RideMusic();
Buffer ButtonClick();
Buffer FlipSting();

// Writes every sound into dir (data/sounds); false when a file could not be written.
bool WriteSounds(const std::filesystem::path& dir);

}  // namespace assetgen
