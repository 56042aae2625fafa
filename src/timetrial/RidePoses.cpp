/*
 * Finds the bike, caches the transforms and paths of the descendants that carry a RigidBody, and
 * reads poses from that cache. Read needs a Find that succeeded first.
 */
#include "timetrial/RidePoses.h"

#include "platform/core/Runtime.h"
#include "platform/physics/RigidBody.h"
#include "riding/Motorcycle_Controller.h"

namespace {

void CollectBodies(fl::Transform& t, const std::string& prefix, std::vector<fl::Ref<fl::Transform>>& bodies,
                   std::vector<std::string>& paths) {
  for (fl::Transform* child : t.Children()) {
    const std::string path = prefix.empty() ? child->Object().Name() : prefix + "/" + child->Object().Name();
    // A node without a body is not listed but still lends its name to the paths below it. Both
    // lists grow together, so an index means the same part in each.
    if (child->Object().GetComponent<fl::RigidBody>()) {
      bodies.emplace_back(child);
      paths.push_back(path);
    }
    CollectBodies(*child, path, bodies, paths);
  }
}

}  // namespace

bool RidePoses::Find(fl::Runtime& rt) {
  if (bike_ && !bike_->IsBeingDestroyed()) return true;
  bike_.Reset();
  bodies_.clear();
  parts_.clear();
  Motorcycle_Controller* bike = rt.FindObjectOfType<Motorcycle_Controller>();
  if (!bike) return false;
  bike_ = &bike->Object();
  CollectBodies(bike->GetTransform(), "", bodies_, parts_);
  return true;
}

bool RidePoses::Read(std::vector<PartPose>& out) const {
  if (!bike_) return false;
  out.resize(bodies_.size());
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    const fl::Transform* t = bodies_[i].Get();
    // By now out is resized and perhaps partly overwritten, so its contents count only on true.
    if (!t) return false;
    out[i] = {t->Position(), t->Rotation()};
  }
  return true;
}
