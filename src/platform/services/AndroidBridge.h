#pragma once
// The engine's Android bridge facility: calls of class-wide (static) methods of an Android-side
// class by name, the way the game's Java helpers are reached on a device. A bridge hands out
// handles to Android objects and classes; a handle names its bridge, so one kept after that
// bridge is gone (a later runtime in the same process) reads as none rather than pointing at
// whatever the new bridge happens to number the same.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace fl {

struct AndroidHandle {
  std::uint64_t bridge = 0;  // id of the bridge that gave it out; 0 for none
  std::uint64_t value = 0;
  bool IsNone() const { return bridge == 0; }
  friend bool operator==(const AndroidHandle&, const AndroidHandle&) = default;
};

// One argument of a call into the Android side: an object, a text or a 32-bit integer.
using AndroidArg = std::variant<AndroidHandle, std::string, int>;
using AndroidArgs = std::vector<AndroidArg>;

class AndroidBridge {
 public:
  AndroidBridge();
  virtual ~AndroidBridge() = default;
  AndroidBridge(const AndroidBridge&) = delete;
  AndroidBridge& operator=(const AndroidBridge&) = delete;

  // Unique for the life of the process; never 0.
  std::uint64_t Id() const { return id_; }
  // Whether a handle was given out by this bridge (and so may be passed back to it).
  bool Owns(const AndroidHandle& h) const { return !h.IsNone() && h.bridge == id_; }

  // Attaches the calling thread to the Android runtime: 0 or more on success, negative on
  // failure, as the Android runtime itself answers.
  virtual int AttachCurrentThread() = 0;
  // The game's current activity, as the engine's player class on the Android side holds it.
  virtual AndroidHandle CurrentActivity() = 0;
  // An Android class by its package path ("com/example/Helper"); none when it is not there.
  virtual AndroidHandle FindClass(const std::string& classPath) = 0;

  // Class-wide method calls by name. None (or false) when the class or method is not there, the
  // handle is not this bridge's, or the Android side answered nothing (a null text).
  virtual std::optional<std::string> CallStaticString(const AndroidHandle& cls, const std::string& method,
                                                      const AndroidArgs& args) = 0;
  virtual std::optional<int> CallStaticInt(const AndroidHandle& cls, const std::string& method,
                                           const AndroidArgs& args) = 0;
  virtual bool CallStaticVoid(const AndroidHandle& cls, const std::string& method,
                              const AndroidArgs& args) = 0;

 protected:
  AndroidHandle MakeHandle(std::uint64_t value) const { return AndroidHandle{id_, value}; }

 private:
  std::uint64_t id_;
};

}  // namespace fl
