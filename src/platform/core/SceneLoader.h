#pragma once
// Builds scene objects from data: a scene file (a list of root objects) or a template (one tree).
//
// An object node:
//   { "name": "Chassis", "tag": "Player", "layer": "Motorcycle", "active": true,
//     "position": [0, 1, 0], "rotation": [0, 0, 15], "scale": [1, 1, 1],
//     "components": [ { "type": "RigidBody", "mass": 3 }, { "type": "Persistent", "enabled": false } ],
//     "children": [ ... ] }
// A template instance node (inside a scene or another template):
//   { "template": "Motorcycle", "name": "Motorcycle", "position": [2, 1, 0],
//     "overrides": [ { "path": "Chassis", "component": "RigidBody", "fields": { "mass": 4 } },
//                    { "path": "Rider/Head", "active": false } ] }
// References in fields name an object by its path inside the template being read ("./Flag" starts
// at the object that holds the component, "../Rail" at its parent); references in
// an instance's overrides name objects of the tree that holds the instance ("Motorcycle/Chassis").

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/ClassInfo.h"
#include "platform/core/Math.h"

namespace fl {

class Runtime;
class SceneObject;
class Transform;

class SceneLoader {
 public:
  // Limits on what one load may build, so a broken or hostile file gives a LoadError instead of
  // overflowing the stack or running for minutes. The richest shipped level builds about 350
  // objects and nests about a dozen deep (templates included); these leave room for far richer
  // ones.
  // Objects inside objects, counted through template instances.
  static constexpr std::size_t kMaxDepth = 256;
  // Objects one scene file, template placement or node builds, templates included.
  static constexpr std::size_t kMaxObjectsPerFile = 20'000;
  // Objects in the world, counting those the load builds.
  static constexpr std::size_t kMaxObjectsInWorld = 100'000;

  // Builds the tree of a template below parent (or as a root) but does not bring it to life.
  // Throws LoadError (file and field path) and leaves nothing behind on a bad file.
  static SceneObject* BuildTemplate(Runtime& rt, const std::string& templateName, Transform* parent);
  // Builds every root object of a scene file; throws LoadError on a bad file.
  static std::vector<SceneObject*> BuildScene(Runtime& rt, const std::string& sceneFile);
  // Builds one object node read from memory (tests and tools); file names the source in errors.
  static SceneObject* BuildNode(Runtime& rt, const Json& node, const std::string& file, Transform* parent);
};

}  // namespace fl
