#pragma once
// The signals that ask the game to end as if its window had been closed: SIGHUP (the terminal
// or the session went away) always, and SIGINT and SIGTERM in headless runs (with a window the
// window system's library already turns those two into a quit event). The handler only notes the
// signal; the frame loop reads it between frames and quits the ordinary way, so the quit-time
// save and the dump are written. A signal the game was started with ignored (nohup) stays
// ignored. One at a time in a process; the handlers it replaced come back when it goes.

#include <csignal>
#include <vector>

namespace fl {

class QuitSignals {
 public:
  explicit QuitSignals(bool interruptAndTerminate);
  ~QuitSignals();
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

  // A caught signal arrived since this was made.
  bool Raised() const;
  // The last one caught, 0 for none.
  int Signal() const;
  // Whether this catches the signal (it was asked for and not ignored at the start).
  bool Catches(int sig) const;

  // "SIGHUP", "SIGINT", "SIGTERM", or "another signal".
  static const char* Name(int sig);

 private:
  struct Saved {
    int sig;
    struct sigaction previous;
  };
  std::vector<Saved> saved_;
};

}  // namespace fl
