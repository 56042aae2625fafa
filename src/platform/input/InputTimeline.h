#pragma once
// A scripted run: JSON Lines, one event a line at game time "t" in seconds, e.g.
//   {"t":0.5,"key":"UpArrow","down":true}
//   {"t":1,"call":{"object":"GUI","method":"LoadLevelSelect"}}
//   {"t":2,"quit":true}
// An event marked "real" is timed on the real clock instead, which runs on while the game clock
// is paused (a pause panel waits for it): {"t":4,"real":true,"key":"P"}.
// Each event kind is handled by whoever owns it (keys by the input, presses by the UI...), so
// modules add their kinds with AddHandler.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/ClassInfo.h"

namespace fl {

class Runtime;

class InputTimeline {
 public:
  using Handler = std::function<void(Runtime&, const Json& event)>;

  InputTimeline();

  // Reads a timeline; on a bad line returns false with "file:line: what" in error.
  bool LoadFile(const std::string& path, std::string& error);
  bool LoadText(const std::string& text, const std::string& sourceName, std::string& error);

  void AddHandler(const std::string& kind, Handler handler) { handlers_[kind] = std::move(handler); }
  bool Knows(const std::string& kind) const { return handlers_.count(kind) > 0; }

  // Applies every event due at or before game time `now`, in order, then those on the real
  // clock due at the runtime's real time.
  void ApplyDue(Runtime& rt, double now);
  bool Finished() const { return next_ >= events_.size() && nextReal_ >= realEvents_.size(); }
  std::size_t EventCount() const { return events_.size() + realEvents_.size(); }

 private:
  struct Event {
    double t;
    std::string kind;
    Json body;
  };
  void ApplyList(Runtime& rt, const std::vector<Event>& events, std::size_t& next, double now);

  std::vector<Event> events_;
  std::vector<Event> realEvents_;  // timed on the real clock
  std::size_t next_ = 0, nextReal_ = 0;
  std::map<std::string, Handler> handlers_;
};

}  // namespace fl
