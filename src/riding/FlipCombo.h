#pragma once
// What the flip pop-up says: each scored flip with its points, and from the second flip of one
// jump on, how many flips that jump has linked ("BACK FLIP +100", then "FRONT FLIP +150" over
// "2x COMBO"). A jump ends once the bike has been back on the ground for a short moment, so a
// flip finished as the rear wheel touches down still belongs to the jump it started in.
// It only words the flips; the score itself is kept by the controller.

#include <string>

enum class FlipKind { Back, Front };

class FlipCombo {
 public:
  static constexpr float kLandedSeconds = 0.25f;
  static constexpr int kBackFlipPoints = 100;
  static constexpr int kFrontFlipPoints = 150;

  static int Points(FlipKind kind) { return kind == FlipKind::Back ? kBackFlipPoints : kFrontFlipPoints; }

  // Counts a scored flip and gives the pop-up's text for it.
  std::string Flip(FlipKind kind);
  // Called every frame: whether the bike is on the ground, and the frame's time.
  void Tick(bool grounded, float dt);
  // Flips in the current jump so far.
  int Count() const { return count_; }

 private:
  int count_ = 0;
  float groundedFor_ = 0;
};
