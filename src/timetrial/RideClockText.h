#pragma once
// The clock on the head-up display: the ride time ("1:23.45") or the faults ("FAULTS 2") of the
// ride under way, read from the runtime's ride clock every frame.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"

class RideClockText : public fl::Behaviour {
  FL_COMPONENT(RideClockText)

 public:
  static void Describe(fl::ClassBuilder<RideClockText>& c);

  std::string show = "time";  // "time" or "faults"

  void Update() override;

  // What the text says for this time and fault count.
  static std::string Text(const std::string& show, long long ms, int faults);
};
