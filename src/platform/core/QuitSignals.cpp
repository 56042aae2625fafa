#include "platform/core/QuitSignals.h"

#include <algorithm>

namespace fl {

namespace {

// Written by the handler, read by the frame loop: nothing else is safe to touch in a handler.
volatile std::sig_atomic_t gCaught = 0;

extern "C" void NoteQuitSignal(int sig) { gCaught = sig; }

}  // namespace

QuitSignals::QuitSignals(bool interruptAndTerminate) {
  gCaught = 0;
  std::vector<int> wanted = {SIGHUP};
  if (interruptAndTerminate) {
    wanted.push_back(SIGINT);
    wanted.push_back(SIGTERM);
  }
  for (int sig : wanted) {
    struct sigaction previous {};
    if (sigaction(sig, nullptr, &previous) != 0) continue;
    if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_IGN) continue;
    struct sigaction mine {};
    mine.sa_handler = &NoteQuitSignal;
    sigemptyset(&mine.sa_mask);
    // Interrupted system calls go on: the loop notices the signal at the end of the frame.
    mine.sa_flags = SA_RESTART;
    if (sigaction(sig, &mine, nullptr) == 0) saved_.push_back({sig, previous});
  }
}

QuitSignals::~QuitSignals() {
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) sigaction(it->sig, &it->previous, nullptr);
}

bool QuitSignals::Raised() const { return gCaught != 0; }
int QuitSignals::Signal() const { return gCaught; }

bool QuitSignals::Catches(int sig) const {
  return std::any_of(saved_.begin(), saved_.end(), [sig](const Saved& s) { return s.sig == sig; });
}

const char* QuitSignals::Name(int sig) {
  switch (sig) {
    case SIGHUP:
      return "SIGHUP";
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    default:
      return "another signal";
  }
}

}  // namespace fl
