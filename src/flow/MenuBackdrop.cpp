/*
 * On waking, gathers this object's children in order, turns the stored highest level into an index
 * through LookFor, and leaves active only the child at that index.
 */
#include "flow/MenuBackdrop.h"

#include <algorithm>
#include <vector>

#include "flow/Progress.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"

void MenuBackdrop::Describe(fl::ClassBuilder<MenuBackdrop>& c) {
  c.Field("levelsPerLook", &MenuBackdrop::levelsPerLook);
}

int MenuBackdrop::LookFor(int levelMax, int levelsPerLook, int looks) {
  if (looks <= 0) return -1;
  const int level = std::max(levelMax, 1);
  // With 5 levels per look, level 5 gives 4 / 5 = 0 and level 6 gives 5 / 5 = 1.
  const int look = levelsPerLook > 0 ? (level - 1) / levelsPerLook : 0;
  return std::clamp(look, 0, looks - 1);
}

void MenuBackdrop::Awake() {
  std::vector<fl::SceneObject*> looks;
  for (fl::Transform* child : GetTransform().Children()) looks.push_back(&child->Object());
  shown_ = LookFor(Progress(Rt().Store()).LevelMax(), levelsPerLook, static_cast<int>(looks.size()));
  for (int i = 0; i < static_cast<int>(looks.size()); ++i) looks[i]->SetActive(i == shown_);
}
