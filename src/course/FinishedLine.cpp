#include "course/FinishedLine.h"

#include "course/BodyTrigger.h"
#include "course/CourseRider.h"
#include "flow/Progress.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/store/KeyValueStore.h"

void FinishedLine::Describe(fl::ClassBuilder<FinishedLine>& c) {
  c.Method("DisableGUI", &FinishedLine::DisableGUI);
}

namespace {
CourseRider* BikeAbove(fl::SceneObject& o) {
  for (fl::Transform* t = &o.GetTransform(); t; t = t->Parent())
    if (auto* bike = t->Object().GetComponent<CourseRider>()) return bike;
  return nullptr;
}
}  // namespace

void FinishedLine::OnTriggerEnter(fl::Collider& other) {
  CourseRider* bike = BikeAbove(other.Object());
  if (!bike) return;
  fl::Runtime& rt = Rt();
  rt.Log().Info("Level Complete");
  BodyTrigger::finish = true;
  bike->HideMobileControls();
  CourseRider::isControllable = false;
  bike->LockRearWheel();
  // The level after the one in play opens; without a menu to say which level that is, the
  // progress stays as it is.
  if (rt.GetInput().Fed()) {
    // A replay being played (a proof ride watched, a file given on the command line) is nobody's
    // ride: its finish opens nothing.
    rt.Log().Info("finish line: a replay's finish opens no level");
  } else if (std::optional<int> played = Progress::LevelInPlay()) {
    Progress(rt.Store()).OpenUpTo(*played + 1);
  } else {
    rt.Log().Warning("finish line: no menu manager, so the progress is left as it is");
  }
  rt.Store().Save();
  if (fl::SceneObject* gui = rt.Find("GUI")) rt.SendMessage(*gui, "Finished");
  DisableGUI();
  rt.Log().Info("LevelCompleted");
}

void FinishedLine::DisableGUI() {
  if (fl::SceneObject* hud = Rt().Find("InGameGUI")) hud->SetActive(false);
}
