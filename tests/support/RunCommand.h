#pragma once
// Runs a shell command line (a program of the build, with its arguments and redirections) and
// gives back what it wrote on stdout and its exit code (-1 when it did not exit normally).

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace fltest {

struct CommandResult {
  int exitCode = -1;
  std::string out;
};

inline CommandResult RunCommand(const std::string& commandLine) {
  CommandResult r;
  FILE* p = popen(commandLine.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  std::size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  const int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace fltest
