#pragma once
// The flipline program of the build running in a process of its own while a test watches it:
// its standard output and error go to a file the test can read as it grows, and the test can
// send it signals and wait for its end (with a bound, so a game that never ends fails the test
// instead of hanging it).

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "GameBinary.h"

extern char** environ;

namespace fltest {

class GameProcess {
 public:
  // args: the program's arguments; env: extra NAME=VALUE entries over the test's environment.
  GameProcess(const std::vector<std::string>& args, const std::filesystem::path& outputFile,
              const std::vector<std::string>& env = {})
      : outputFile_(outputFile) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // The game starts with the signals in their default state, whatever the test runner did.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t all;
    sigfillset(&all);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    const std::string binary = GameBinary();
    std::vector<const char*> argv = {binary.c_str()};
    for (const auto& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    std::vector<const char*> envp;
    for (const auto& e : env) envp.push_back(e.c_str());
    for (char** e = environ; *e; ++e) envp.push_back(*e);
    envp.push_back(nullptr);
    if (posix_spawn(&pid_, binary.c_str(), &actions, &attr, const_cast<char* const*>(argv.data()),
                    const_cast<char* const*>(envp.data())) != 0)
      pid_ = 0;
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
  }
  ~GameProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  std::string Output() const {
    std::ifstream in(outputFile_, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // True once the output holds the text; false when the program ended or the time ran out first.
  bool WaitForOutput(const std::string& text, std::chrono::seconds limit) {
    const auto giveUp = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < giveUp) {
      if (Output().find(text) != std::string::npos) return true;
      if (pid_ <= 0 || ::waitpid(pid_, &status_, WNOHANG) == pid_) {
        pid_ = 0;
        return Output().find(text) != std::string::npos;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  void Signal(int sig) {
    if (pid_ > 0) ::kill(pid_, sig);
  }
  // The exit status, -1 when it was ended by a signal, -2 when it is still running after the
  // limit (it is then killed).
  int Wait(std::chrono::seconds limit) {
    const auto giveUp = std::chrono::steady_clock::now() + limit;
    while (pid_ > 0) {
      if (::waitpid(pid_, &status_, WNOHANG) == pid_) {
        pid_ = 0;
        break;
      }
      if (std::chrono::steady_clock::now() > giveUp) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = 0;
        return -2;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
  }

 private:
  std::filesystem::path outputFile_;
  pid_t pid_ = 0;
  int status_ = 0;
};

}  // namespace fltest
