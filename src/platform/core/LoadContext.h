#pragma once
// What a designer field needs while a template or scene is being read: where it is (for error
// messages), how to find an object by path inside the tree being built, and a way to finish a
// reference once the whole tree exists.

#include <functional>
#include <stdexcept>
#include <string>

namespace fl {

class SceneObject;
class Runtime;

// A bad data file: the message names the file and the field path.
class LoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // Finds an object by path inside the tree being built ("" or "." is the root of the tree).
  virtual SceneObject* ResolveObject(const std::string& path) = 0;
  // Runs fn after every object of the tree exists (references are resolved this way).
  virtual void Defer(std::function<void()> fn) = 0;
  // The location being read, "file: objects[2].components[0].speed", for error messages.
  virtual std::string Where() const = 0;
  virtual Runtime& Rt() = 0;

  [[noreturn]] void Fail(const std::string& message) const { throw LoadError(Where() + ": " + message); }
};

}  // namespace fl
