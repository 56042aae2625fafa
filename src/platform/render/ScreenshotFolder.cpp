/*
 * Picks the directory screenshots are saved in and builds a time-stamped name for them. The search
 * goes from the folder the desktop reports, through Pictures under HOME, to the player's
 * directory; the first two count only when they exist as directories. Nothing is created or
 * remembered here.
 */
#include "platform/render/ScreenshotFolder.h"

#include <cstdio>
#include <cstdlib>

namespace fl {

std::filesystem::path ScreenshotFolder::DesktopPictures() {
  // A fixed command line: nothing from outside goes into it.
  std::FILE* p = ::popen("xdg-user-dir PICTURES 2>/dev/null", "r");
  if (!p) return {};
  char buf[4096];
  std::string out;
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  ::pclose(p);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  std::filesystem::path dir(out);
  const char* home = std::getenv("HOME");
  // Without a configured folder xdg-user-dir answers with the home folder: not a pictures folder.
  if (out.empty() || !dir.is_absolute() || (home && std::filesystem::path(home) == dir)) return {};
  return dir;
}

std::filesystem::path ScreenshotFolder::Choose(const std::filesystem::path& playerDir,
                                               std::filesystem::path pictures) {
  std::error_code ec;
  if (pictures.empty()) pictures = DesktopPictures();
  // With the error_code overload a missing or unreadable path counts as no directory instead of
  // throwing, so the search moves on.
  if (!pictures.empty() && std::filesystem::is_directory(pictures, ec)) return pictures;
  if (const char* home = std::getenv("HOME"); home && *home) {
    std::filesystem::path dir = std::filesystem::path(home) / "Pictures";
    if (std::filesystem::is_directory(dir, ec)) return dir;
  }
  return playerDir;
}

std::string ScreenshotFolder::FileName(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char name[64];
  // Fixed-width fields, largest unit first, make names sort by time: 5 March 2024, 14:07:09 local
  // time gives flipline-20240305-140709.png. Two calls within the same second give the same name.
  std::strftime(name, sizeof name, "flipline-%Y%m%d-%H%M%S.png", &local);
  return name;
}

}  // namespace fl
