#pragma once
// The bike as the course sees it: the run's shared state (a crash, whether the player still
// steers, the score) and the few things the finish line and the rider's body do to the bike that
// touches them. The bike implements it; the course never needs the bike's own class.

class CourseRider {
 public:
  // The run's shared state, one set for the whole game: written by the bike and by the course.
  static bool crash, crashed, isControllable;
  static int score;

  // For tests: a fresh run of the application.
  static void ResetRunState() {
    crash = crashed = false;
    isControllable = true;
    score = 0;
  }

  // Driven by the on-screen controls of a touch device.
  virtual bool ForMobile() const = 0;
  // Holds the rear wheel still, so the bike stops where the run ended (when it has one).
  virtual void LockRearWheel() = 0;
  // Hides the on-screen controls (when the bike has them).
  virtual void HideMobileControls() = 0;

 protected:
  CourseRider() = default;
  ~CourseRider() = default;
};
