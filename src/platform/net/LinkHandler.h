#pragma once
// Opens a link with the system: a store app or the browser. Only web links and the stores'
// own schemes are opened; anything else is refused and logged. On a desktop the link goes to
// xdg-open as one argument (never through a shell); in a web page it opens in a new tab that
// cannot reach back into the game's page. Headless runs, and the web build under node, only log
// and record it.

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/core/EngineModule.h"

namespace fl {

class Runtime;

class LinkHandler : public EngineModule {
 public:
  // headless: log and record only; otherwise start xdg-open (open a tab in a web page).
  explicit LinkHandler(bool headless) : headless_(headless) {}
  ~LinkHandler() override;
  // Adds a link handler to the runtime, with the list of opened links in the dump.
  static LinkHandler& AddTo(Runtime& rt, bool headless);

  // Opens url through the runtime's link handler; without one, it is only checked and logged.
  // Returns whether the link was accepted.
  static bool Open(Runtime& rt, const std::string& url);

  bool OpenLink(Runtime& rt, const std::string& url);
  const std::vector<std::string>& Opened() const { return opened_; }

  // The schemes a link may have: http, https and the stores' (market, amzn, itms-apps...).
  static bool IsAllowed(const std::string& url);

  void EndFrame(Runtime& rt) override;

 private:
  // Hands an accepted link to the system: xdg-open on the desktop, a new tab in a web page.
  bool OpenWithSystem(Runtime& rt, const std::string& url);

  bool headless_;
  std::vector<std::string> opened_;
  std::vector<pid_t> children_;
};

}  // namespace fl
