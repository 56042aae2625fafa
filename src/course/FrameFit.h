#pragma once
// Fits points of the course into a camera's view. Each point is given a window of the screen
// it must be drawn in; the fit tells the least widening of the view (the camera's viewScale)
// that can hold every point in its window, and for a widening the shifts of the eye along the
// camera's right and up axes (its viewOffset) that do. The view is the camera's own pose with
// no shift and no widening; shifting the eye along right and up leaves every depth as it is,
// so each point bounds the shift by a straight inequality.

#include <vector>

#include "platform/core/Math.h"
#include "platform/render/CameraProjection.h"

class FrameFit {
 public:
  struct Range {
    float lo = 0, hi = 0;
    bool Holds() const { return lo <= hi; }
    // The value nearest to v inside the range (its middle when the range is empty).
    float Nearest(float v) const;
  };

  explicit FrameFit(const fl::CameraProjection& view);

  // A point to draw inside the screen window from (left, bottom) to (right, top), in shares of
  // the screen's width and height from its lower-left corner. Points behind the camera are left
  // out.
  void Keep(const fl::Vector3& world, float left, float bottom, float right, float top);
  // A point to draw at least `margin` (a share of the screen) inside every edge.
  void Keep(const fl::Vector3& world, float margin) { Keep(world, margin, margin, 1 - margin, 1 - margin); }
  bool Empty() const { return points_.empty(); }

  // The least widening that holds every point, and never less than atLeast.
  float Scale(float atLeast = 1) const;
  // The shifts of the eye along the camera's right (x) and up (y) axes, in world units, that
  // hold every point at this widening. Without points, any shift: the range is unbounded.
  Range ShiftX(float scale) const { return Shift(0, scale); }
  Range ShiftY(float scale) const { return Shift(1, scale); }
  // The depth of a world point in front of the camera and its place across the view, unshifted.
  fl::Vector3 View(const fl::Vector3& world) const { return view_.ToView(world); }
  // Half the view's width (axis 0) or height (axis 1) at depth 1 with no widening.
  float HalfTan(int axis) const { return halfTan_[axis]; }

 private:
  struct Point {
    fl::Vector3 view;
    float lo[2], hi[2];  // the window from -1 (left, bottom) to 1 (right, top)
  };
  Range Shift(int axis, float scale) const;

  fl::CameraProjection view_;
  float halfTan_[2];
  std::vector<Point> points_;
};
