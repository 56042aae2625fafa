#pragma once
// The checks of a level template: what the game and the menu rely on finding in every level.

#include <string>
#include <vector>

#include "platform/core/ClassInfo.h"

namespace fl {
class Runtime;
}

struct LevelFault {
  std::string path;     // the object, by its path in the level ("Level4/Course/Crate2")
  std::string message;  // what is wrong with it
};

struct SceneryReport;

// Builds the template tree (without bringing it to life) in a runtime whose data folder holds
// the templates and models it refers to, and lists its faults. A tree that does not build is
// one fault. With a report, also tells what scenery the level has.
std::vector<LevelFault> CheckLevel(fl::Runtime& rt, const fl::Json& tree, const std::string& name,
                                   SceneryReport* report = nullptr);
