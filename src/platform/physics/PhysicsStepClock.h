#pragma once
// Times the physics steps for the debug overlay: one clock module is added just before the
// physics world and one just after, so together they bracket the world's step in each
// physics step of the frame.

#include <chrono>
#include <memory>

#include "platform/core/EngineModule.h"

namespace fl {

class PhysicsStepClock final : public EngineModule {
 public:
  struct Reading {
    double frameMs = 0;  // the physics steps of the last whole frame
    int steps = 0;
    double runningMs = 0;
    int runningSteps = 0;
    std::chrono::steady_clock::time_point started;
  };
  PhysicsStepClock(std::shared_ptr<Reading> reading, bool starts)
      : reading_(std::move(reading)), starts_(starts) {}

  void BeginFrame(Runtime&) override;
  void PhysicsStep(Runtime&, float) override;
  const Reading& Last() const { return *reading_; }

 private:
  std::shared_ptr<Reading> reading_;
  bool starts_;
};

// Adds the clock that starts (call before the physics module is added); hand what it returns
// to the clock that stops (call after the physics module is added).
std::shared_ptr<PhysicsStepClock::Reading> AddPhysicsClockStart(Runtime& rt);
void AddPhysicsClockStop(Runtime& rt, std::shared_ptr<PhysicsStepClock::Reading> reading);

}  // namespace fl
