#pragma once
// The command line's checks on the values of its options. Each reads one option's text and says
// what is wrong with it, and what would be right, in a line the player can act on; the program
// prints that line and stops with status 2 (a usage error).

#include <filesystem>
#include <string>

namespace usage {

// A whole number from `min` to `max`, written in decimal.
bool ReadWholeNumber(const std::string& option, const std::string& text, long long min, long long max,
                     long long& out, std::string& error);

// A finite number of seconds above 0 and at most `max`.
bool ReadSeconds(const std::string& option, const std::string& text, double max, double& out,
                 std::string& error);

// A window size "WxH" within the game's smallest and largest window.
bool ReadWindowSize(const std::string& option, const std::string& text, int& width, int& height,
                    std::string& error);

// How many levels the game's data holds: templates Level1, Level2, ... without a gap.
int LevelCount(const std::filesystem::path& gameData);

}  // namespace usage
