#pragma once
// What a surface throws up when a tyre works it: the colour of its dust (brown dirt on the
// meadow, pale sand in the desert, grey gravel at night, white powder in the snow) and of the
// stones a hard landing kicks out of it. A level puts one on its ground; a block or plank that
// wants dust of its own carries its own. Drawn only: it changes nothing of the ride.

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"
#include "platform/core/Math.h"

namespace fl {
class Runtime;
class SceneObject;
}  // namespace fl

class SurfaceDust : public fl::Behaviour {
  FL_COMPONENT(SurfaceDust)

 public:
  static void Describe(fl::ClassBuilder<SurfaceDust>& c);

  fl::Color color{0.55f, 0.43f, 0.3f, 1};
  fl::Color stoneColor{0.25f, 0.2f, 0.16f, 1};

  // The dust of a surface a wheel touches: the one on the surface's object or above it, else
  // the first in play (the level's ground), else none.
  static SurfaceDust* Of(const fl::SceneObject* surface, const fl::Runtime& rt);
};
