#pragma once
// The real flipline program as a child process the test can watch while it runs: its standard
// output and error are collected apart, the test can wait for a line to appear, and every wait
// has a limit. A game still running when the limit passes (or when the test lets go of it) is
// killed, so a hang fails the test instead of holding up the suite.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "GameBinary.h"

namespace fltest {

class WatchedGame {
 public:
  using Clock = std::chrono::steady_clock;

  // Starts the game (GameBinary()) with these arguments (stdin from /dev/null).
  explicit WatchedGame(const std::vector<std::string>& args) {
    std::vector<std::string> argv{GameBinary()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargs;
    for (auto& a : argv) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    int outPipe[2], errPipe[2];
    if (::pipe2(outPipe, O_CLOEXEC) != 0) return;
    if (::pipe2(errPipe, O_CLOEXEC) != 0) {
      ::close(outPipe[0]);
      ::close(outPipe[1]);
      return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      // Only async-signal-safe calls between fork and exec: the test program has threads.
      const int null = ::open("/dev/null", O_RDONLY);
      if (null >= 0) ::dup2(null, STDIN_FILENO);
      ::dup2(outPipe[1], STDOUT_FILENO);
      ::dup2(errPipe[1], STDERR_FILENO);
      ::execv(cargs[0], cargs.data());
      ::_exit(127);
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    if (pid_ < 0) {
      ::close(outPipe[0]);
      ::close(errPipe[0]);
      return;
    }
    outFd_ = outPipe[0];
    errFd_ = errPipe[0];
  }

  ~WatchedGame() {
    if (Running()) {
      ::kill(pid_, SIGKILL);
      Reap(true);
    }
    CloseFd(outFd_);
    CloseFd(errFd_);
  }

  WatchedGame(const WatchedGame&) = delete;
  WatchedGame& operator=(const WatchedGame&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }

  // Reads what the game writes until text shows in its output or error, the game ends, or the
  // limit passes. True when the text showed.
  bool WaitForText(const std::string& text, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!Contains(text)) {
      if (!ReadSome(deadline)) return Contains(text);
    }
    return true;
  }

  // Waits for the game to end by itself. False when it was still running at the limit: it is
  // then killed, and TimedOut() says so.
  bool Wait(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (ReadSome(deadline)) {
    }
    // Both pipes closed (or the limit passed): give the process what is left of the time to go.
    while (Running() && Clock::now() < deadline) {
      if (Reap(false)) break;
      ::usleep(2000);
    }
    if (Running()) {
      timedOut_ = true;
      ::kill(pid_, SIGKILL);
      Reap(true);
      return false;
    }
    return true;
  }

  // Asks whether the game is still running, without waiting.
  bool Running() {
    if (pid_ <= 0 || reaped_) return false;
    return !Reap(false);
  }

  bool TimedOut() const { return timedOut_; }
  // The exit status, or -1 when the game did not exit normally (killed by a signal).
  int ExitCode() const { return exitCode_; }
  // The signal that ended the game, or 0.
  int Signal() const { return signal_; }
  const std::string& Out() const { return out_; }
  const std::string& Err() const { return err_; }
  std::string Output() const { return out_ + err_; }
  bool Contains(const std::string& text) const {
    return out_.find(text) != std::string::npos || err_.find(text) != std::string::npos;
  }

 private:
  static void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }

  // One round of reading from whichever pipe has something. False once both pipes are closed or
  // the deadline has passed.
  bool ReadSome(Clock::time_point deadline) {
    if (outFd_ < 0 && errFd_ < 0) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd fds[2] = {{outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
    const int ready = ::poll(fds, 2, static_cast<int>(left.count()));
    if (ready < 0) return errno == EINTR;
    if (ready == 0) return false;
    char buf[4096];
    std::string* sinks[2] = {&out_, &err_};
    int* ownFds[2] = {&outFd_, &errFd_};
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
      if (n > 0)
        sinks[i]->append(buf, static_cast<std::size_t>(n));
      else if (n == 0 || errno != EINTR)
        CloseFd(*ownFds[i]);
    }
    return true;
  }

  // Collects the exit status once the process has ended; true then.
  bool Reap(bool block) {
    if (reaped_) return true;
    int status = 0;
    pid_t got;
    do {
      got = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
    } while (got < 0 && errno == EINTR);
    if (got != pid_) return false;
    reaped_ = true;
    if (WIFEXITED(status)) exitCode_ = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) signal_ = WTERMSIG(status);
    return true;
  }

  pid_t pid_ = -1;
  int outFd_ = -1;
  int errFd_ = -1;
  bool reaped_ = false;
  bool timedOut_ = false;
  int exitCode_ = -1;
  int signal_ = 0;
  std::string out_;
  std::string err_;
};

}  // namespace fltest
