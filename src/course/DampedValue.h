#pragma once
// A value that follows a goal like a critically damped spring: as quickly as it can without
// overshooting, and without a jump in its speed when the goal moves. The camera's framing eases
// its zoom and its shift with it.

class DampedValue {
 public:
  explicit DampedValue(float value = 0) : value_(value) {}

  float Value() const { return value_; }
  float Speed() const { return speed_; }
  // Puts the value at once where it is told, at rest.
  void Reset(float value) {
    value_ = value;
    speed_ = 0;
  }
  // Moves toward `goal` over `dt` seconds. `smoothTime` sets the pace: the spring's rate is
  // 2 / smoothTime, so most of a step in the goal is covered in about twice that time.
  float Follow(float goal, float smoothTime, float dt);
  // Keeps the value within [lo, hi] at once; a speed that would carry it out again is dropped.
  void Limit(float lo, float hi);

 private:
  float value_ = 0;
  float speed_ = 0;
};
