/*
 * Maps a medal to fixed upper-case text; anything else falls through to empty text.
 */
#include "timetrial/Medal.h"

std::string MedalName(Medal medal) {
  switch (medal) {
    case Medal::Gold:
      return "GOLD";
    case Medal::Silver:
      return "SILVER";
    case Medal::Bronze:
      return "BRONZE";
    case Medal::None:
      break;
  }
  return "";
}
