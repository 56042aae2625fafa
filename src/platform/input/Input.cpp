/*
 * Turns a queue of input events into the state game code reads for one frame. The Queue methods
 * only check and append; the key, button and touch state stays as it was until BeginFrame clears
 * last frame's edges, lets a feed rewrite the queue and applies the events in order against the
 * held arrays. Actions and axes are worked out on each call from those arrays and the bindings, so
 * new bindings take effect at once. The stick bypasses the queue and changes as soon as it is set.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

namespace fl {

namespace {
// Indexed by KeyCode value, so the order must follow the enum. The static_assert below checks only
// how many names there are: a swapped pair would still compile and name the wrong keys.
constexpr const char* kKeyNames[] = {
    "None",      "A",          "B",         "C",          "D",           "E",
    "F",         "G",          "H",         "I",          "J",           "K",
    "L",         "M",          "N",         "O",          "P",           "Q",
    "R",         "S",          "T",         "U",          "V",           "W",
    "X",         "Y",          "Z",         "Alpha0",     "Alpha1",      "Alpha2",
    "Alpha3",    "Alpha4",     "Alpha5",    "Alpha6",     "Alpha7",      "Alpha8",
    "Alpha9",    "Space",      "Escape",    "Return",     "Backspace",   "Tab",
    "UpArrow",   "DownArrow",  "LeftArrow", "RightArrow", "LeftControl", "RightControl",
    "LeftShift", "RightShift", "LeftAlt",   "RightAlt",   "F1",          "F2",
    "F3",        "F4",         "F5",        "F6",         "F7",          "F8",
    "F9",        "F10",        "F11",       "F12"};
static_assert(std::size(kKeyNames) == static_cast<std::size_t>(KeyCode::Count));

constexpr const char* kPhaseNames[] = {"began", "moved", "stationary", "ended", "canceled"};
// The stick must go beyond this, either way, to count: 0.3 gives 0, while 0.31 gives a full 1.
constexpr float kStickDeadZone = 0.3f;

float Sign(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }
}  // namespace

const char* KeyName(KeyCode key) {
  auto i = static_cast<std::size_t>(key);
  return i < std::size(kKeyNames) ? kKeyNames[i] : "None";
}

// Starts at 1 because index 0 is None, which is also the answer for an unknown name. The match is
// exact, so "space" gives None.
KeyCode KeyFromName(std::string_view name) {
  for (std::size_t i = 1; i < std::size(kKeyNames); ++i)
    if (name == kKeyNames[i]) return static_cast<KeyCode>(i);
  return KeyCode::None;
}

const char* TouchPhaseName(TouchPhase phase) { return kPhaseNames[static_cast<int>(phase)]; }

// out is written only on a match, so a caller can put its own default there first, as the
// timeline's touch handler does with Began.
bool TouchPhaseFromName(std::string_view name, TouchPhase& out) {
  for (int i = 0; i < 5; ++i) {
    if (name == kPhaseNames[i]) {
      out = static_cast<TouchPhase>(i);
      return true;
    }
  }
  if (name == "cancelled") {
    out = TouchPhase::Canceled;
    return true;
  }
  return false;
}

namespace {
bool KeysHeld(const Input& in, const ActionBinding& b) {
  for (KeyCode k : b.keys)
    if (k != KeyCode::None && in.GetKey(k)) return true;
  return false;
}
bool KeysDown(const Input& in, const ActionBinding& b) {
  for (KeyCode k : b.keys)
    if (k != KeyCode::None && in.GetKeyDown(k)) return true;
  return false;
}
}  // namespace

float Input::GetAxisRaw(std::string_view axis) const {
  float v = 0;
  if (axis == "Horizontal") {
    // Opposite keys cancel: forward and back together give 1 - 1 = 0, and then the stick decides
    // as if no key were held. With forward alone held the stick is ignored, even when pushed the
    // other way. An unknown axis name falls through to 0.
    v = (KeysHeld(*this, bindings_.Of(Action::LeanForward)) ? 1.0f : 0.0f) -
        (KeysHeld(*this, bindings_.Of(Action::LeanBack)) ? 1.0f : 0.0f);
    if (v == 0 && std::fabs(stickX_) > kStickDeadZone) v = Sign(stickX_);
  } else if (axis == "Vertical") {
    v = (KeysHeld(*this, bindings_.Of(Action::Throttle)) ? 1.0f : 0.0f) -
        (KeysHeld(*this, bindings_.Of(Action::Brake)) ? 1.0f : 0.0f);
    if (v == 0 && std::fabs(stickY_) > kStickDeadZone) v = Sign(stickY_);
  }
  return v;
}

bool Input::GetButton(std::string_view button) const {
  if (button == "Fire1") return mouseHeld_[0] || GetAction(Action::Press);
  return false;
}

bool Input::GetButtonDown(std::string_view button) const {
  if (button == "Fire1") return mouseDown_[0] || GetActionDown(Action::Press);
  return false;
}

bool Input::GetAction(Action action) const {
  return KeysHeld(*this, bindings_.Of(action)) || GetActionButton(action);
}

// Edges belong to keys, not to the action: while one of its keys is held, pressing the other
// reports down again. An action without a controller button passes -1, which GetJoystickButtonDown
// answers with false.
bool Input::GetActionDown(Action action) const {
  return KeysDown(*this, bindings_.Of(action)) || GetJoystickButtonDown(bindings_.Of(action).button);
}

bool Input::GetActionButton(Action action) const { return GetJoystickButton(bindings_.Of(action).button); }

bool Input::GetJoystickButton(int b) const {
  return b >= 0 && b < kJoystickButtons && joyHeld_[static_cast<std::size_t>(b)];
}
bool Input::GetJoystickButtonDown(int b) const {
  return b >= 0 && b < kJoystickButtons && joyDown_[static_cast<std::size_t>(b)];
}

void Input::QueueKey(KeyCode k, bool down) {
  // BeginFrame uses the code as an array index without checking it, and Count would be one past
  // the end.
  if (k == KeyCode::None || k == KeyCode::Count) return;
  queue_.push_back({Event::Key, static_cast<int>(k), down, {}, TouchPhase::Began});
}
void Input::QueueMouseButton(int button, bool down) {
  if (button < 0 || button >= kMouseButtons) return;
  queue_.push_back({Event::Mouse, button, down, {}, TouchPhase::Began});
}
void Input::QueueMouseMove(Vector2 position) {
  queue_.push_back({Event::MouseMove, 0, false, position, TouchPhase::Began});
}
void Input::QueueTouch(int fingerId, TouchPhase phase, Vector2 position) {
  // The finger id is only compared with other ids, not used as an index, so it needs no range
  // check.
  queue_.push_back({Event::TouchEv, fingerId, false, position, phase});
}
void Input::QueueJoystickButton(int button, bool down) {
  if (button < 0 || button >= kJoystickButtons) return;
  queue_.push_back({Event::Joy, button, down, {}, TouchPhase::Began});
}

// Writes the held arrays directly instead of queueing, so no down edge appears. A later down event
// for the same key gives none either, since it already counts as held; its release gives an up as
// usual.
void Input::HoldWithoutPress(const std::vector<KeyCode>& keys, const std::vector<int>& buttons) {
  for (KeyCode k : keys)
    if (k != KeyCode::None && k != KeyCode::Count) held_[Index(k)] = true;
  for (int b : buttons)
    if (b >= 0 && b < kJoystickButtons) joyHeld_[static_cast<std::size_t>(b)] = true;
}

void Input::ReleaseAll() {
  // Only queues the ups: the keys and buttons still read as held until the next BeginFrame applies
  // them.
  for (std::size_t i = 0; i < kKeys; ++i)
    if (held_[i]) QueueKey(static_cast<KeyCode>(i), false);
  for (int b = 0; b < kMouseButtons; ++b)
    if (mouseHeld_[static_cast<std::size_t>(b)]) QueueMouseButton(b, false);
  for (int b = 0; b < kJoystickButtons; ++b)
    if (joyHeld_[static_cast<std::size_t>(b)]) QueueJoystickButton(b, false);
  // The stick has no events to queue, so it is centred at once.
  stickX_ = stickY_ = 0;
}

void Input::BeginFrame() {
  // Only the edges are cleared. The held arrays carry over, because a key stays held until an up
  // event arrives.
  down_.fill(false);
  up_.fill(false);
  mouseDown_.fill(false);
  mouseUp_.fill(false);
  joyDown_.fill(false);

  // Touches that ended last frame are gone; the others stand still unless an event moves them.
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }

  // The feed edits the queue in place, so its events are applied and kept in applied_ just like a
  // device's. The codes it leaves must lie in the ranges the Queue methods enforce, because the
  // cases below index with them directly.
  if (feed_) feed_(queue_);
  for (const Event& e : queue_) {
    switch (e.kind) {
      case Event::Key: {
        auto i = static_cast<std::size_t>(e.code);
        // An edge needs a change from the held state, so a repeated down adds nothing. A down and
        // an up in the same frame set both edges and leave the key not held: GetKeyDown still sees
        // a quick tap although GetKey says false.
        if (e.down && !held_[i]) down_[i] = true;
        if (!e.down && held_[i]) up_[i] = true;
        held_[i] = e.down;
        break;
      }
      case Event::Mouse: {
        auto i = static_cast<std::size_t>(e.code);
        if (e.down && !mouseHeld_[i]) mouseDown_[i] = true;
        if (!e.down && mouseHeld_[i]) mouseUp_[i] = true;
        mouseHeld_[i] = e.down;
        break;
      }
      case Event::MouseMove:
        mousePosition_ = e.position;
        break;
      case Event::Joy: {
        auto i = static_cast<std::size_t>(e.code);
        if (e.down && !joyHeld_[i]) joyDown_[i] = true;
        joyHeld_[i] = e.down;
        break;
      }
      case Event::TouchEv: {
        auto it = std::find_if(touches_.begin(), touches_.end(),
                               [&](const Touch& t) { return t.fingerId == e.code; });
        // An unknown finger starts a touch on any phase but an end, so one first heard of as Moved
        // still enters as Began.
        if (it == touches_.end()) {
          if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) break;
          // Without multi-touch only the first finger on the screen is seen.
          if (!multiTouch_ && !touches_.empty()) break;
          touches_.push_back({e.code, TouchPhase::Began, e.position, {}});
        } else {
          // The step is measured from the stored position, so it has to be computed before that
          // position is overwritten.
          it->deltaPosition = {e.position.x - it->position.x, e.position.y - it->position.y};
          it->position = e.position;
          // A touch that began this frame keeps "began" until the next frame.
          if (it->phase != TouchPhase::Began || e.phase == TouchPhase::Ended ||
              e.phase == TouchPhase::Canceled)
            it->phase = e.phase == TouchPhase::Began ? TouchPhase::Moved : e.phase;
        }
        break;
      }
    }
  }
  // Kept for the frame (a recorder reads them), the vector's room reused for the next queue.
  applied_.swap(queue_);
  queue_.clear();
}

}  // namespace fl
