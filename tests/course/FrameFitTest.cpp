// Fitting points of the course into a camera's view: the least widening and the shifts that
// hold them.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "course/FrameFit.h"

namespace {

// Looks along +z from the origin; 90 degrees high and a 2:1 screen, so at depth d the view
// reaches d up and down and 2d to the sides.
fl::CameraProjection StraightView() {
  return fl::CameraProjection::Make({0, 0, 0}, fl::Quaternion::Identity(), 90, 0.3f, 1000, 200, 100);
}

TEST(FrameFitTest, TheLeastWideningHoldsEveryPointInItsWindow) {
  struct Case {
    const char* what;
    std::vector<fl::Vector3> points;
    float margin;
    float scale;  // expected
  };
  const Case cases[] = {
      {"one point anywhere: a shift alone will do", {{50, -30, 10}}, 0, 1},
      {"as high as the view at depth 10", {{0, -5, 10}, {0, 15, 10}}, 0, 1},
      {"half as high again", {{0, -10, 10}, {0, 20, 10}}, 0, 1.5f},
      {"with a quarter of the screen kept clear at each edge", {{0, -10, 10}, {0, 20, 10}}, 0.25f, 3},
      {"across, where the view is twice as wide", {{-30, 0, 10}, {30, 0, 10}}, 0, 1.5f},
      {"a far point counts for less", {{0, 0, 10}, {0, 45, 20}}, 0, 1.5f},
      {"behind the camera: left out", {{0, -100, -5}, {0, 100, -5}}, 0, 1},
  };
  for (const Case& c : cases) {
    FrameFit fit(StraightView());
    for (const fl::Vector3& p : c.points) fit.Keep(p, c.margin);
    EXPECT_NEAR(fit.Scale(), c.scale, 1e-4f) << c.what;
    // At that widening some shift holds them all, and every point is then drawn in its window.
    const FrameFit::Range rx = fit.ShiftX(fit.Scale()), ry = fit.ShiftY(fit.Scale());
    EXPECT_TRUE(rx.Holds() && ry.Holds()) << c.what;
    const float sx = rx.Nearest(0), sy = ry.Nearest(0);
    const fl::CameraProjection view =
        fl::CameraProjection::Make({sx, sy, 0}, fl::Quaternion::Identity(),
                                   2 * std::atan(fit.Scale()) * fl::kRadToDeg, 0.3f, 1000, 200, 100);
    for (const fl::Vector3& p : c.points) {
      if (p.z < 0) continue;
      const fl::Vector3 s = view.WorldToScreen(p);
      EXPECT_GE(s.x, 200 * c.margin - 0.01f) << c.what;
      EXPECT_LE(s.x, 200 * (1 - c.margin) + 0.01f) << c.what;
      EXPECT_GE(s.y, 100 * c.margin - 0.01f) << c.what;
      EXPECT_LE(s.y, 100 * (1 - c.margin) + 0.01f) << c.what;
    }
  }
}

TEST(FrameFitTest, ShiftsAreBoundedByEachPointsWindow) {
  FrameFit fit(StraightView());
  const FrameFit::Range free = fit.ShiftY(1);
  EXPECT_TRUE(free.Holds());
  EXPECT_EQ(free.Nearest(123), 123) << "without points any shift will do";
  // A point 4 up at depth 10 that must be drawn in the lower fifth of the screen (u from -1 to
  // -0.6): the eye goes between 4 + 6 and 4 + 10 up.
  fit.Keep({0, 4, 10}, 0, 0, 1, 0.2f);
  const FrameFit::Range r = fit.ShiftY(1);
  EXPECT_NEAR(r.lo, 10, 1e-4f);
  EXPECT_NEAR(r.hi, 14, 1e-4f);
  EXPECT_NEAR(r.Nearest(0), 10, 1e-4f);
  // Twice as wide, the band is twice as tall.
  EXPECT_NEAR(fit.ShiftY(2).lo, 4 + 12, 1e-4f);
  EXPECT_NEAR(fit.ShiftY(2).hi, 4 + 20, 1e-4f);
  // Another point that cannot share the band at this widening: no shift holds both.
  fit.Keep({0, 30, 10}, 0, 0.8f, 1, 1);
  EXPECT_FALSE(fit.ShiftY(1).Holds());
  EXPECT_GT(fit.Scale(), 1);
  EXPECT_TRUE(fit.ShiftY(fit.Scale() * 1.001f).Holds());
}

}  // namespace
