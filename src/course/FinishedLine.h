#pragma once
// The finish line of a level: any part of the bike (or the loose rider) crossing it ends the
// run, raises the progress and tells the menu to show the win screen.

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"

class FinishedLine : public fl::Behaviour {
  FL_COMPONENT(FinishedLine)

 public:
  static void Describe(fl::ClassBuilder<FinishedLine>& c);

  void OnTriggerEnter(fl::Collider& other) override;

 private:
  void DisableGUI();
};
