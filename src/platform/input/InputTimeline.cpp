/*
 * Parses a script of timed input events and plays it into the runtime. LoadFile reads the bytes
 * under size limits and hands them to LoadText, which takes one JSON object a line, finds its kind
 * among the registered handlers, has CheckEvent look at its shape and files it under the game
 * clock or the real one. ApplyDue then walks both sorted lists, each with its own cursor, and
 * calls the handlers of the events that are due. A kind is recognised by its handler, so
 * AddHandler for a new kind must run before a text that uses it is loaded.
 */
#include "platform/input/InputTimeline.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include "platform/core/DataFile.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"

namespace fl {

namespace {
// Counted without the newline. LoadFile and LoadText both test it, as a text can also be loaded
// without a file.
constexpr std::size_t kMaxLineBytes = 64 * 1024;
// Game-clock and real-clock events count together towards this.
constexpr std::size_t kMaxEvents = 1'000'000;
// A million events of a few dozen bytes each, with room to spare.
constexpr std::size_t kMaxFileBytes = 64 * 1024 * 1024;

// Closes the descriptor on every way out of LoadFile. It is made only once the descriptor is known
// to be valid.
struct FileCloser {
  int fd;
  ~FileCloser() { ::close(fd); }
};
}  // namespace

// These handlers read required fields without testing them, because CheckEvent has already refused
// events of another shape. A field made required here needs its test there as well.
InputTimeline::InputTimeline() {
  // A missing "down" means a press, so a release needs its own line with "down":false. For a key
  // it stands beside "key"; for the joystick and mouse it is inside their object.
  AddHandler("key", [](Runtime& rt, const Json& e) {
    KeyCode k = KeyFromName(e["key"].get<std::string>());
    rt.GetInput().QueueKey(k, e.value("down", true));
  });
  AddHandler("call", [](Runtime& rt, const Json& e) {
    const Json& c = e["call"];
    // The object is looked up when the event is due, not at load, so it may be created during the
    // run. If it is missing then, the call is skipped with a warning and the timeline goes on.
    SceneObject* o = rt.FindAny(c["object"].get<std::string>());
    if (!o) {
      rt.Log().Warning("timeline: no object \"" + DataFile::Shown(c["object"].get<std::string>()) + "\"");
      return;
    }
    rt.SendMessage(*o, c["method"].get<std::string>(), c.contains("argument") ? c["argument"] : Json());
  });
  AddHandler("quit", [](Runtime& rt, const Json&) { rt.Quit(); });
  AddHandler("joystick", [](Runtime& rt, const Json& e) {
    const Json& j = e["joystick"];
    if (j.contains("button"))
      rt.GetInput().QueueJoystickButton(j["button"].get<int>(), j.value("down", true));
    if (j.contains("axes") && j["axes"].is_array() && j["axes"].size() == 2)
      rt.GetInput().SetJoystickAxes(j["axes"][0].get<float>(), j["axes"][1].get<float>());
  });
  AddHandler("accel", [](Runtime& rt, const Json& e) {
    const Json& a = e["accel"];
    rt.GetInput().SetAcceleration({a[0].get<float>(), a[1].get<float>(), a[2].get<float>()});
  });
  AddHandler("touch", [](Runtime& rt, const Json& e) {
    const Json& t = e["touch"];
    TouchPhase phase = TouchPhase::Began;
    // A touch without a phase is a "began", and the missing id, x and y become 0.
    TouchPhaseFromName(t.value("phase", std::string("began")), phase);
    rt.GetInput().QueueTouch(t.value("id", 0), phase, {t.value("x", 0.0f), t.value("y", 0.0f)});
  });
  AddHandler("mouse", [](Runtime& rt, const Json& e) {
    const Json& m = e["mouse"];
    // The move is queued ahead of the button, so one event can carry both a position and the press
    // made there.
    if (m.contains("x") && m.contains("y"))
      rt.GetInput().QueueMouseMove({m["x"].get<float>(), m["y"].get<float>()});
    if (m.contains("button")) rt.GetInput().QueueMouseButton(m["button"].get<int>(), m.value("down", true));
  });
}

bool InputTimeline::LoadFile(const std::string& path, std::string& error) {
  std::string why;
  const int fd = DataFile::OpenRegular(path, why);
  if (fd < 0) {
    error = path + ": " + why;
    return false;
  }
  FileCloser closer{fd};
  // Read line by line within the limits, so a file that is one endless line or far larger than
  // any timeline is refused where it goes wrong, never read whole into memory first.
  std::string text;
  // Offset in the text of the line still being read. It outlives the chunk, since a line may span
  // several reads.
  std::size_t lineStart = 0;
  int lineNo = 1;
  char chunk[64 * 1024];
  while (true) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    // A signal interrupted the read, which is no failure of the file, so it is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = path + ": cannot be read";
      return false;
    }
    if (n == 0) break;
    // Tested before the append, so the text never grows past the limit.
    if (text.size() + static_cast<std::size_t>(n) > kMaxFileBytes) {
      error = path + ": is larger than " + std::to_string(kMaxFileBytes) + " bytes";
      return false;
    }
    // The newline search starts at the new bytes; the earlier ones were searched in previous
    // rounds.
    const std::size_t from = text.size();
    text.append(chunk, static_cast<std::size_t>(n));
    const auto tooLong = [&] {
      error = path + ":" + std::to_string(lineNo) + ": line too long";
      return false;
    };
    for (std::size_t nl = text.find('\n', from); nl != std::string::npos; nl = text.find('\n', nl + 1)) {
      if (nl - lineStart > kMaxLineBytes) return tooLong();
      lineStart = nl + 1;
      ++lineNo;
    }
    // The tail has no newline yet, so the loop above did not measure it. With full reads of 65536
    // bytes, an endless line just passes after the first chunk and is refused after the second.
    if (text.size() - lineStart > kMaxLineBytes) return tooLong();
  }
  return LoadText(text, path, error);
}

// Checks the shape of each event now, so that applying it later cannot fail half-way.
static bool CheckEvent(const std::string& kind, const Json& e, std::string& why) {
  auto isNum = [](const Json& j) { return j.is_number(); };
  // The caller has found the kind as a key of the event, so e[kind] exists. Kinds added by other
  // modules match no branch and pass unchecked; their handlers must test their own fields.
  if (kind == "key") {
    if (!e["key"].is_string() || KeyFromName(e["key"].get<std::string>()) == KeyCode::None) {
      why = "unknown key";
      return false;
    }
    if (e.contains("down") && !e["down"].is_boolean()) {
      why = "\"down\" is true or false";
      return false;
    }
  } else if (kind == "call") {
    const Json& c = e["call"];
    // The order of the tests matters: operator[] on a const Json must not be used with an absent
    // key, so contains comes before each lookup.
    if (!c.is_object() || !c.contains("object") || !c["object"].is_string() || !c.contains("method") ||
        !c["method"].is_string()) {
      why = "a call is {\"object\": path, \"method\": name}";
      return false;
    }
  } else if (kind == "quit") {
  } else if (kind == "joystick") {
    const Json& j = e["joystick"];
    if (!j.is_object() || (j.contains("button") && !j["button"].is_number_integer()) ||
        (j.contains("down") && !j["down"].is_boolean()) ||
        (j.contains("axes") &&
         (!j["axes"].is_array() || j["axes"].size() != 2 || !isNum(j["axes"][0]) || !isNum(j["axes"][1])))) {
      why = "a joystick event is {\"button\": n, \"down\": bool} or {\"axes\": [h, v]}";
      return false;
    }
  } else if (kind == "accel") {
    const Json& a = e["accel"];
    if (!a.is_array() || a.size() != 3 || !isNum(a[0]) || !isNum(a[1]) || !isNum(a[2])) {
      why = "accel is [x, y, z]";
      return false;
    }
  } else if (kind == "touch") {
    const Json& t = e["touch"];
    TouchPhase p;
    if (!t.is_object() || (t.contains("id") && !t["id"].is_number_integer()) ||
        (t.contains("x") && !isNum(t["x"])) || (t.contains("y") && !isNum(t["y"])) ||
        (t.contains("phase") &&
         (!t["phase"].is_string() || !TouchPhaseFromName(t["phase"].get<std::string>(), p)))) {
      why = "a touch is {\"id\": n, \"phase\": began|moved|stationary|ended|canceled, \"x\": .., \"y\": ..}";
      return false;
    }
  } else if (kind == "mouse") {
    const Json& m = e["mouse"];
    // x and y come as a pair or not at all, because the handler moves the mouse only when it has
    // both.
    if (!m.is_object() || (m.contains("x") != m.contains("y")) ||
        (m.contains("x") && (!isNum(m["x"]) || !isNum(m["y"]))) ||
        (m.contains("button") && !m["button"].is_number_integer()) ||
        (m.contains("down") && !m["down"].is_boolean())) {
      why = "a mouse event is {\"x\": .., \"y\": .., \"button\": n, \"down\": bool}";
      return false;
    }
  }
  return true;
}

bool InputTimeline::LoadText(const std::string& text, const std::string& sourceName, std::string& error) {
  // Loading replaces the previous events and rewinds both cursors, but keeps the handlers. After a
  // bad line both lists are empty, so no part of a refused timeline is played.
  events_.clear();
  realEvents_.clear();
  next_ = nextReal_ = 0;
  std::size_t pos = 0;
  int lineNo = 0;
  while (pos < text.size()) {
    const std::size_t nl = text.find('\n', pos);
    const std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
    // A last line without a newline still counts as a line; the position then moves to the end and
    // stops the loop.
    pos = nl == std::string::npos ? text.size() : nl + 1;
    ++lineNo;
    auto fail = [&](const std::string& why) {
      error = sourceName + ":" + std::to_string(lineNo) + ": " + why;
      events_.clear();
      realEvents_.clear();
      return false;
    };
    if (line.size() > kMaxLineBytes) return fail("line too long");
    // The \r makes an empty line with Windows line ends count as blank. Blank and # lines still
    // advance lineNo, so errors name the true line.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    if (line.find_first_not_of(" \t") != std::string::npos && line[line.find_first_not_of(" \t")] == '#')
      continue;
    Json e;
    std::string bad;
    const bool parsed = DataFile::ParseJson(line, e, bad);
    if (!parsed && bad != DataFile::kNotJson) return fail(bad);
    if (!parsed || !e.is_object()) return fail("not a JSON object");
    // The type is tested before the value is read, as get<double> throws on a string.
    if (!e.contains("t") || !e["t"].is_number() || e["t"].get<double>() < 0 ||
        !std::isfinite(e["t"].get<double>()))
      return fail("every event has a time \"t\" of 0 or more seconds");
    std::string kind;
    // The first key with a handler names the event and the search stops there, so a line stands
    // for one kind. The three skipped keys are modifiers and can't serve as kinds. Other unknown
    // keys are ignored if a known one is present.
    for (auto it = e.begin(); it != e.end(); ++it) {
      if (it.key() == "t" || it.key() == "down" || it.key() == "real") continue;
      if (handlers_.count(it.key())) {
        kind = it.key();
        break;
      }
    }
    if (kind.empty()) return fail("no known event in this line");
    if (e.contains("real") && !e["real"].is_boolean()) return fail("\"real\" is true or false");
    std::string why;
    if (!CheckEvent(kind, e, why)) return fail(why);
    if (events_.size() + realEvents_.size() >= kMaxEvents) return fail("too many events");
    // Read before the event is moved into its list. The time below is safe from the move too,
    // since braced initialisers are evaluated left to right.
    const bool real = e.value("real", false);
    (real ? realEvents_ : events_).push_back({e["t"].get<double>(), kind, std::move(e)});
  }
  auto byTime = [](const Event& a, const Event& b) { return a.t < b.t; };
  // A stable sort keeps events of equal time in file order, so a press and release both at t 1 are
  // not swapped.
  std::stable_sort(events_.begin(), events_.end(), byTime);
  std::stable_sort(realEvents_.begin(), realEvents_.end(), byTime);
  return true;
}

void InputTimeline::ApplyDue(Runtime& rt, double now) {
  // With a cursor for each list, a game clock that stands still does not hold up the real-time
  // events.
  ApplyList(rt, events_, next_, now);
  ApplyList(rt, realEvents_, nextReal_, rt.RealTime());
}

void InputTimeline::ApplyList(Runtime& rt, const std::vector<Event>& events, std::size_t& next, double now) {
  // The small allowance covers rounding in summed frame times: ten steps of 0.1 add up to
  // 0.9999999999999999, and an event at t 1 is still due then.
  while (next < events.size() && events[next].t <= now + 1e-9) {
    // The cursor moves on before the handler runs, so an event that throws is not tried again next
    // frame. The reference points into the list, so a handler must not reload this timeline while
    // it runs.
    const Event& e = events[next++];
    auto it = handlers_.find(e.kind);
    if (it == handlers_.end()) continue;
    try {
      // Only JSON errors are caught and logged, such as a wrong type met by a handler whose kind
      // CheckEvent does not know. Other exceptions leave ApplyDue.
      it->second(rt, e.body);
    } catch (const Json::exception& ex) {
      rt.Log().Warning("timeline: event at " + std::to_string(e.t) + " s not applied: " + ex.what());
    }
  }
}

}  // namespace fl
