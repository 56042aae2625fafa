#pragma once
// Helpers for tests that talk to real local servers: the promo-server program of the build tree
// in a process of its own, a free loopback port, whether a port accepts connections, and a
// file's whole contents.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace fltest {

inline std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A loopback port nothing listens on at the moment of asking.
inline int FreePort() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  int port = 0;
  if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  ::close(s);
  return port;
}

inline bool Accepts(int port) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(s);
  return ok;
}

// promo-server from the build tree on a port of its choosing, serving root (with a fault when
// one is named), its stdout read through a pipe. Stopped with SIGTERM when it goes.
class PromoServerProcess {
 public:
  static std::filesystem::path Binary() {
    return std::filesystem::path(FLIPLINE_BINARY).parent_path() / "tools" / "promo-server" / "promo-server";
  }

  PromoServerProcess(const std::filesystem::path& root, const std::string& fault) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const std::string binary = Binary().string(), rootText = root.string();
    std::vector<const char*> argv = {binary.c_str(), "--root", rootText.c_str(), "--port", "0"};
    if (!fault.empty()) {
      argv.push_back("--fault");
      argv.push_back(fault.c_str());
    }
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, binary.c_str(), &actions, nullptr, const_cast<char* const*>(argv.data()),
                    environ) != 0)
      pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    out_ = ::fdopen(fds[0], "r");
    // "promo-server: serving DIR on http://127.0.0.1:PORT/"
    const std::string first = pid_ > 0 ? Line() : std::string();
    const std::size_t at = first.rfind(':');
    if (at != std::string::npos) port_ = std::atoi(first.c_str() + at + 1);
  }
  ~PromoServerProcess() {
    Stop();
    if (out_) std::fclose(out_);
  }
  PromoServerProcess(const PromoServerProcess&) = delete;
  PromoServerProcess& operator=(const PromoServerProcess&) = delete;

  int Port() const { return port_; }
  // Holds the whole server still (SIGSTOP): the system still accepts connections and takes in
  // requests for it, but no answer goes out until Resume. A test uses it to show that the game
  // goes on while an answer cannot possibly come, without timing anything.
  void Pause() {
    if (pid_ > 0 && !paused_) paused_ = ::kill(pid_, SIGSTOP) == 0;
  }
  void Resume() {
    if (pid_ > 0 && paused_) ::kill(pid_, SIGCONT);
    paused_ = false;
  }
  // SIGTERM, then the exit status; the access log lines it wrote until then.
  int Stop() {
    if (pid_ <= 0) return -1;
    Resume();  // a stopped process would hold the SIGTERM until it runs again
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = 0;
    for (std::string line = Line(); !line.empty(); line = Line()) lines_.push_back(line);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::string Line() {
    char buffer[4096];
    if (!out_ || !std::fgets(buffer, sizeof buffer, out_)) return {};
    std::string s(buffer);
    if (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
  }
  pid_t pid_ = 0;
  bool paused_ = false;
  FILE* out_ = nullptr;
  int port_ = 0;
  std::vector<std::string> lines_;
};

}  // namespace fltest
