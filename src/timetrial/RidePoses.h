#pragma once
// Watches the bike of the ride (a respawn brings a new one) and reads the poses of every body of
// its tree. The recorder and the replay read them the same way, so their samples and hashes agree
// when the ride is the same.

#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "timetrial/PoseTrack.h"

namespace fl {
class Runtime;
class Transform;
}  // namespace fl

class RidePoses {
 public:
  // The bike now (found again when the last one is gone); false when there is none.
  bool Find(fl::Runtime& rt);
  // The parts' paths below the bike's root, in the order Read lists them.
  const std::vector<std::string>& Parts() const { return parts_; }
  // The poses of the parts of the bike found last; false when it is gone.
  bool Read(std::vector<PartPose>& out) const;

 private:
  fl::Ref<fl::SceneObject> bike_;
  std::vector<fl::Ref<fl::Transform>> bodies_;
  std::vector<std::string> parts_;
};
