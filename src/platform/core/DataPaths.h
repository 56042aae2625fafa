#pragma once
// Where the game keeps what it remembers between launches (the store file, downloaded banners),
// and where it finds its own data (scenes, templates, sounds).

#include <filesystem>

namespace fl {

// $XDG_DATA_HOME/flipline when XDG_DATA_HOME is set to an absolute path, else
// $HOME/.local/share/flipline when HOME is an absolute path, else a per-user folder under the
// temporary directory. Relative values are ignored: they would put saves wherever the game
// happened to be started from. The folder is not created here.
std::filesystem::path DefaultPlayerDir();

// The key-value store's file inside a player's folder.
std::filesystem::path StoreFile(const std::filesystem::path& playerDir);

// The game's data folder for the program at `program`: data/ next to it (a build tree), then
// ../share/flipline (an install under any prefix: bin/flipline), then ../share/games/flipline
// (a Debian games layout: /usr/games/flipline), then `sourceData` (the source tree the program
// was built from). A folder counts when it holds build.json. Empty when none does.
std::filesystem::path FindGameData(const std::filesystem::path& program,
                                   const std::filesystem::path& sourceData);

}  // namespace fl
