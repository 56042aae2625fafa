#include "platform/net/LinkHandler.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>

#include "platform/core/Runtime.h"

extern char** environ;

namespace fl {

void LinkHandler::EndFrame(Runtime&) {
  std::erase_if(children_, [](pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) != 0;
  });
}

LinkHandler::~LinkHandler() {
  for (pid_t pid : children_) {
    int status = 0;
    waitpid(pid, &status, WNOHANG);
  }
}

bool LinkHandler::OpenWithSystem(Runtime& rt, const std::string& url) {
  // An argument vector, so nothing in the link is ever read by a shell.
  char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    rt.Log().Warning("cannot start xdg-open to open a link");
    return false;
  }
  // xdg-open returns soon after handing the link over; it is reaped at the end of a frame.
  children_.push_back(pid);
  return true;
}

}  // namespace fl
