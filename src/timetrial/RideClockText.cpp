/*
 * Keeps its object's text in step with the ride clock, as a time or a fault count.
 */
#include "timetrial/RideClockText.h"

#include "platform/core/Runtime.h"
#include "timetrial/RideClock.h"
#include "timetrial/ShownText.h"

void RideClockText::Describe(fl::ClassBuilder<RideClockText>& c) { c.Field("show", &RideClockText::show); }

std::string RideClockText::Text(const std::string& show, long long ms, int faults) {
  if (show == "faults") return "FAULTS " + std::to_string(faults);
  // Any other value of show gives the time.
  return RideClock::Format(ms);
}

void RideClockText::Update() {
  const RideClock* clock = RideClock::Of(Rt());
  // Without a clock it shows "0:00.00" or "FAULTS 0".
  SetShownText(Object(), Text(show, clock ? clock->Millis() : 0, clock ? clock->Faults() : 0));
}
