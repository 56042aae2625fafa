#pragma once
// Runs the real flipline program headless and reads its dump: shared by the end-to-end tests.

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include "platform/ClassInfo.h"
#include "support/TestRuntime.h"

namespace fltest {

struct GameRun {
  int exitCode = -1;
  std::string output;
  fl::Json dump;

  // The dumped object at a path, or null.
  const fl::Json* Object(const std::string& path) const {
    for (const auto& o : dump["objects"])
      if (o["path"] == path) return &o;
    return nullptr;
  }
};

inline GameRun RunGame(const std::string& args, const std::filesystem::path& playerDir) {
  GameRun r;
  std::filesystem::path dumpFile = playerDir / "dump.json";
  std::string cmd = std::string(FLIPLINE_BINARY) + " --headless --log-level off --data-dir " + playerDir.string() +
                    " --dump " + dumpFile.string() + " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  std::size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
  int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::FILE* f = std::fopen(dumpFile.c_str(), "rb");
  if (f) {
    std::string text;
    while ((n = fread(buf.data(), 1, buf.size(), f)) > 0) text.append(buf.data(), n);
    std::fclose(f);
    r.dump = fl::Json::parse(text, nullptr, false);
  }
  return r;
}

inline std::string Timeline(const std::string& name) { return std::string(FLIPLINE_TEST_DATA_DIR) + "/rides/" + name; }

}  // namespace fltest
