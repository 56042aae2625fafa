/*
 * Samples the image's own tint at the start, then chooses between it and greyedTint from the menu
 * manager's LevelPage and this arrow's direction.
 */
#include "flow/PageArrow.h"

#include "flow/MenuManager.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UITexture.h"

void PageArrow::Describe(fl::ClassBuilder<PageArrow>& c) {
  c.Field("direction", &PageArrow::direction).Field("greyedTint", &PageArrow::greyedTint);
}

bool PageArrow::Leads(int page, int direction) {
  // The same bounds as MenuManager::NextPage and LastPage.
  return direction > 0 ? page <= 2 : page >= 2;
}

void PageArrow::Start() {
  // Must come before the first Refresh, which writes over the tint.
  if (auto* t = Object().GetComponent<fl::UITexture>()) ownTint_ = t->Tint();
  Refresh();
}

void PageArrow::LateUpdate() { Refresh(); }

void PageArrow::Refresh() {
  const MenuManager* m = MenuManager::Instance.Get();
  // Without a menu manager the arrow is not greyed.
  greyed_ = m && !Leads(m->LevelPage, direction);
  if (auto* t = Object().GetComponent<fl::UITexture>()) t->SetTint(greyed_ ? greyedTint : ownTint_);
}
