#pragma once
// Where the game keeps what it remembers between launches (the store file, downloaded banners).

#include <filesystem>

namespace fl {

// $XDG_DATA_HOME/flipline when XDG_DATA_HOME is set to an absolute path, else
// $HOME/.local/share/flipline when HOME is an absolute path, else a per-user folder under the
// temporary directory. Relative values are ignored: they would put saves wherever the game
// happened to be started from. The folder is not created here.
std::filesystem::path DefaultPlayerDir();

// The key-value store's file inside a player's folder.
std::filesystem::path StoreFile(const std::filesystem::path& playerDir);

}  // namespace fl
