#pragma once
// Where the player's screenshots go: the desktop's pictures folder (xdg-user-dir PICTURES),
// else ~/Pictures, else the player's data folder; files named flipline-YYYYMMDD-HHMMSS.png.

#include <ctime>
#include <filesystem>
#include <string>

namespace fl {

class ScreenshotFolder {
 public:
  // pictures: what the desktop names as the pictures folder (empty: ask xdg-user-dir).
  static std::filesystem::path Choose(const std::filesystem::path& playerDir,
                                      std::filesystem::path pictures = {});
  static std::string FileName(std::time_t when);
  // What xdg-user-dir says, or empty when it is missing or names the home folder itself.
  static std::filesystem::path DesktopPictures();
  // Gives the player a screenshot just written: on the desktop it stays where it was written; a
  // browser page offers it as a download (the page's own folder is out of the player's reach).
  static void HandOver(const std::filesystem::path& file);
};

}  // namespace fl
