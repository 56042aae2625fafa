#pragma once
// A page arrow of the level select that shows whether it leads anywhere: at the first page the
// arrow back, and at the last page the arrow on, are drawn greyed; elsewhere in their own tint.
// It follows the menu manager's page every frame and changes nothing about the pages.

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"
#include "platform/ui/Color32.h"

class PageArrow : public fl::Behaviour {
  FL_COMPONENT(PageArrow)

 public:
  static void Describe(fl::ClassBuilder<PageArrow>& c);

  int direction = 1;  // 1: the next page, -1: the page before
  fl::Color32 greyedTint{120, 126, 140, 90};

  // Whether the menu manager's page turn in this direction goes anywhere from `page`.
  static bool Leads(int page, int direction);
  bool Greyed() const { return greyed_; }

  void Start() override;
  void LateUpdate() override;

 private:
  void Refresh();
  fl::Color32 ownTint_;
  bool greyed_ = false;
};
