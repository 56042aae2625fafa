/*
 * Two modules share one reading: the starting one stamps the time, the stopping one adds the time
 * since that stamp to running totals, and the starting one publishes and clears those totals when
 * the next frame begins.
 */
#include "platform/physics/PhysicsStepClock.h"

#include "platform/core/Runtime.h"

namespace fl {

void PhysicsStepClock::BeginFrame(Runtime&) {
  // One clock alone rolls the totals over; a second pass would replace the published figures with
  // the zeros just set.
  if (!starts_) return;
  Reading& r = *reading_;
  r.frameMs = r.runningMs;
  r.steps = r.runningSteps;
  r.runningMs = 0;
  r.runningSteps = 0;
}

void PhysicsStepClock::PhysicsStep(Runtime&, float) {
  Reading& r = *reading_;
  auto now = std::chrono::steady_clock::now();
  if (starts_) {
    r.started = now;
    return;
  }
  r.runningMs += std::chrono::duration<double, std::milli>(now - r.started).count();
  ++r.runningSteps;
}

std::shared_ptr<PhysicsStepClock::Reading> AddPhysicsClockStart(Runtime& rt) {
  auto reading = std::make_shared<PhysicsStepClock::Reading>();
  rt.AddModule(std::make_unique<PhysicsStepClock>(reading, true));
  return reading;
}

void AddPhysicsClockStop(Runtime& rt, std::shared_ptr<PhysicsStepClock::Reading> reading) {
  if (reading) rt.AddModule(std::make_unique<PhysicsStepClock>(std::move(reading), false));
}

}  // namespace fl
