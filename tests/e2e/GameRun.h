/*
 * RunGame turns its arguments into one shell command, runs the program to its end and gathers the
 * exit status, the output and the parsed dump in a GameRun, which the tests then check.
 */
#pragma once
// Runs the real flipline program headless and reads its dump: shared by the end-to-end tests.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/ClassInfo.h"
#include "support/GameBinary.h"
#include "support/RunCommand.h"
#include "support/TestRuntime.h"

namespace fltest {

struct GameRun {
  int exitCode = -1;
  std::string output;
  fl::Json dump;

  // The dumped object at a path, or null.
  const fl::Json* Object(const std::string& path) const {
    // The result points into dump, so it is valid only while this GameRun lives unchanged.
    for (const auto& o : dump["objects"])
      if (o["path"] == path) return &o;
    return nullptr;
  }
};

inline GameRun RunGame(const std::string& args, const std::filesystem::path& playerDir) {
  GameRun r;
  std::filesystem::path dumpFile = playerDir / "dump.json";
  std::string cmd = fltest::GameBinary() + " --headless --log-level off --data-dir " + playerDir.string() +
                    " --dump " + dumpFile.string() + " " + args + " 2>&1";
  const CommandResult ran = RunCommand(cmd);
  r.exitCode = ran.exitCode;
  r.output = ran.out;
  if (std::ifstream in(dumpFile, std::ios::binary); in) {
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Parsing without exceptions gives a discarded value for a damaged dump; with no file, dump
    // stays null.
    r.dump = fl::Json::parse(text, nullptr, false);
  }
  return r;
}

inline std::string Timeline(const std::string& name) {
  return std::string(FLIPLINE_TEST_DATA_DIR) + "/rides/" + name;
}

}  // namespace fltest
